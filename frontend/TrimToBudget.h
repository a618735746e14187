#pragma once
// Upkeep shared by the picture and text caches: while a cache holds more pixels than its
// budget, its longest unused entries are let go.
#include <algorithm>
#include <utility>
#include <vector>

namespace brontix {

// idle: (the drawing that last used it, the entry); drop(entry) lets it go and says how many
// pixels that freed.
template <class Entry, class Drop>
void TrimToBudget(long held, long budget, std::vector<std::pair<long, Entry>>& idle, Drop drop) {
  if (held <= budget) return;
  std::stable_sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [tick, entry] : idle) {
    if (held <= budget) break;
    held -= drop(entry);
  }
}

}  // namespace brontix
