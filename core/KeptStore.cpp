/*
 * Keeps texts in a map for the length of the run, and builds the UTC stamp that marks a text set
 * aside.
 */
#include "core/KeptStore.h"

#include <ctime>

namespace brontix {

std::string KeptStore::Stamp(std::int64_t now) {
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

KeptStore::Read MemoryStore::Get(const std::string& name) const {
  auto it = texts.find(name);
  if (it == texts.end()) return {};
  return {Found::Text, it->second};
}

bool MemoryStore::Put(const std::string& name, const std::string& text) {
  // Checked before the map is touched, so a refused write keeps the old text.
  if (full) return false;
  texts[name] = text;
  return true;
}

bool MemoryStore::SetAside(const std::string& name, std::int64_t now) {
  auto it = texts.find(name);
  if (it == texts.end()) return false;
  // Copied before the erase, which makes the iterator invalid.
  texts[name + ".bad-" + Stamp(now)] = it->second;
  texts.erase(name);
  return true;
}

}  // namespace brontix
