/*
 * Turns a player's access settings into a short string of flags and back, and keeps one such
 * string for each player in a shared text. Saving reads the whole text, leaves out the player's
 * old line, adds the new one and writes it all again; finding walks the same lines and decodes the
 * first match. Encode and Decode must agree on what each position means, so the order set by
 * Switches and Whole is the file format. The folder overloads open a FolderStore and take the same
 * path.
 */
#include "core/AccessArrangements.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/FolderStore.h"

namespace brontix {

namespace {

// One line a player: "<player> <flags>".
std::vector<std::pair<std::string, std::string>> Lines(const KeptStore& store) {
  std::vector<std::pair<std::string, std::string>> out;
  const KeptStore::Read r = store.Get(AccessArrangements::kFile);
  if (r.found != KeptStore::Found::Text) return out;
  std::istringstream in(r.text);
  // Reads words in pairs, whatever whitespace parts them, so a last player without flags is
  // dropped.
  for (std::string player, flags; in >> player >> flags;) out.emplace_back(player, flags);
  return out;
}

constexpr int kSwitches = 8;  // the on/off choices, first in the flags

// The index is the position in the kept string: 3 is large text. Moving an entry would give files
// already written another meaning.
bool* Switches(AccessArrangements& a, int i) {
  bool* fields[kSwitches] = {&a.audio,        &a.timeAlert,    &a.nextButton, &a.largeText,
                             &a.keyboardOnly, &a.calmMotion, &a.highContrast, &a.switchPlay};
  return fields[i];
}

template <size_t N>
int Choice(char c, const int (&choices)[N], int fallback) {
  // A character past the choices, such as '3' among three, gives the fallback, so a damaged file
  // cannot index outside the array.
  const size_t i = static_cast<size_t>(c - '0');
  return c >= '0' && i < N ? choices[i] : fallback;
}

template <size_t N>
char Digit(int value, const int (&choices)[N]) {
  // 150 among 100, 150 and 200 gives '1'; a value that is no choice is written as '0', the first
  // one.
  const auto* at = std::find(std::begin(choices), std::end(choices), value);
  return static_cast<char>('0' + (at == std::end(choices) ? 0 : at - std::begin(choices)));
}

std::string Whole(AccessArrangements a) {
  std::string s;
  for (int i = 0; i < kSwitches; ++i) s.push_back(*Switches(a, i) ? '1' : '0');
  s.push_back(a.font == AccessFont::OpenDyslexic ? '1' : '0');
  s.push_back(Digit(a.scanSeconds, AccessArrangements::kScanChoices));
  s.push_back(Digit(a.timePercent, AccessArrangements::kTimeChoices));
  s.push_back(a.calmFromDesktop ? '1' : '0');
  return s;
}

}  // namespace

std::vector<std::string> AccessArrangements::CheckNames() const {
  std::vector<std::string> out;
  for (auto [on, name] : {std::pair{audio, "audio"},
                          {timeAlert, "timealert"},
                          {nextButton, "nextbutton"},
                          {largeText || highContrast, "largetext"},
                          {keyboardOnly, "keyboardonly"},
                          {calmMotion, "calmmotion"},
                          {font == AccessFont::OpenDyslexic, "opendyslexic"}})
    if (on) out.push_back(name);
  return out;
}

std::string AccessArrangements::Encode() const {
  // The defaults read 000000000100, since a scanSeconds of 2 is '1'. With only timePercent
  // changed, to 150, the string is 000000000110, and dropping the last zero leaves eleven
  // characters.
  const std::string s = Whole(*this), defaults = Whole({});
  size_t keep = s.size();
  // Never shorter than the six of the first files, which older games read.
  while (keep > 6 && s[keep - 1] == defaults[keep - 1]) --keep;
  return s.substr(0, keep);
}

AccessArrangements AccessArrangements::Decode(const std::string& f) {
  AccessArrangements a;
  // A short string leaves the later fields at their defaults, which is what lets Encode cut them
  // off.
  for (int i = 0; i < kSwitches && static_cast<size_t>(i) < f.size(); ++i) *Switches(a, i) = f[i] == '1';
  if (f.size() > kSwitches) a.font = f[kSwitches] == '1' ? AccessFont::OpenDyslexic : AccessFont::Andika;
  if (f.size() > kSwitches + 1) a.scanSeconds = Choice(f[kSwitches + 1], kScanChoices, a.scanSeconds);
  if (f.size() > kSwitches + 2) a.timePercent = Choice(f[kSwitches + 2], kTimeChoices, a.timePercent);
  if (f.size() > kSwitches + 3) a.calmFromDesktop = f[kSwitches + 3] == '1';
  return a;
}

std::optional<AccessArrangements> AccessArrangements::Find(const KeptStore& store, const std::string& player) {
  for (const auto& [who, flags] : Lines(store))
    if (who == player) return Decode(flags);
  return std::nullopt;
}

AccessArrangements AccessArrangements::Load(const KeptStore& store, const std::string& player) {
  return Find(store, player).value_or(AccessArrangements{});
}

bool AccessArrangements::Save(KeptStore& store, const std::string& player, const AccessArrangements& a) {
  // A space in the name would split it into two words and shift each pair that Lines reads after
  // it.
  if (player.empty() || player.find_first_of(" \t\r\n") != std::string::npos) return false;
  std::string text;
  for (const auto& [who, flags] : Lines(store))
    if (who != player) text += who + " " + flags + "\n";
  // Kept even when all are off: a choice made differs from none made (calm motion's default).
  text += player + " " + a.Encode() + "\n";
  return store.Put(kFile, text);
}

AccessArrangements AccessArrangements::Load(const std::string& configDir, const std::string& player) {
  if (configDir.empty()) return {};
  return Load(FolderStore(configDir), player);
}

bool AccessArrangements::Save(const std::string& configDir, const std::string& player, const AccessArrangements& a) {
  if (configDir.empty()) return false;
  FolderStore store(configDir);
  return Save(store, player, a);
}

}  // namespace brontix
