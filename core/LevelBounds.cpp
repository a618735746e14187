/*
 * Clamps a copy of a level field by field, leaving the caller's level unchanged and the fields not
 * named here as they were.
 */
#include "core/LevelBounds.h"

#include <algorithm>

namespace brontix {

Level LevelBounds::Bounded(const Level& level) {
  Level l = level;
  l.lives = std::clamp(l.lives, 1, kMaxLives);
  l.problemtime = std::clamp(l.problemtime, 0, kMaxProblemTime);
  l.problemtypes = std::clamp(l.problemtypes, 1, kKinds);
  l.theme = std::clamp(l.theme, 0, kThemes - 1);
  l.calc = std::clamp(l.calc, 0, kCalculators - 1);
  l.keys = std::clamp(l.keys, 0, kKeys - 1);
  std::vector<int> tables;
  // First-seen order is kept: 7, 13, 7, 2 becomes 7, 2.
  for (int t : level.timestables)
    if (t >= 1 && t <= 12 && std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
  if (tables.empty())
    for (int t = 1; t <= 12; ++t) tables.push_back(t);
  l.timestables = std::move(tables);
  return l;
}

}  // namespace brontix
