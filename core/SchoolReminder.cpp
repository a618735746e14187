/*
 * Remembers for each player when the school question was put off, in a small kept text that Due
 * searches and PutOff rewrites whole. Both read it through Lines, which skips a line it cannot
 * parse, so the next PutOff also drops such a line from the text.
 */
#include "core/SchoolReminder.h"

#include <sstream>
#include <utility>
#include <vector>

#include "core/KeptStore.h"

namespace brontix {

namespace {

// "<player> <unix seconds>" a line.
std::vector<std::pair<std::string, int64_t>> Lines(const KeptStore& kept) {
  std::vector<std::pair<std::string, int64_t>> out;
  const KeptStore::Read text = kept.Get(SchoolReminder::kFile);
  if (text.found != KeptStore::Found::Text) return out;
  std::istringstream in(text.text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string player;
    int64_t when = 0;
    if (fields >> player >> when) out.emplace_back(player, when);
  }
  return out;
}

// Lines splits at white space, so an empty id or one with a blank in it could not be read back.
// For such an id Due says true and PutOff stores nothing.
bool Usable(const std::string& player) {
  return !player.empty() && player.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool SchoolReminder::Due(const KeptStore& kept, const std::string& player, int64_t now) {
  if (!Usable(player)) return true;
  for (const auto& [who, when] : Lines(kept))
    // A date ahead of now (a clock put back) waits no longer than a month from now.
    if (who == player) return now - when >= kWaitSeconds || when - now > kWaitSeconds;
  return true;
}

bool SchoolReminder::PutOff(KeptStore& kept, const std::string& player, int64_t now) {
  if (!Usable(player)) return false;
  std::string text;
  // Leaving out the player's old line keeps one line a player, so Due, which stops at the first
  // match, finds the newest date.
  for (const auto& [who, when] : Lines(kept))
    if (who != player) text += who + " " + std::to_string(when) + "\n";
  text += player + " " + std::to_string(now) + "\n";
  return kept.Put(kFile, text);
}

}  // namespace brontix
