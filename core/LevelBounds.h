#pragma once
// Holds a level to what the level editor and the official levels can make before the game
// builds anything from it: one life icon per life means a shared level claiming a million
// lives would exhaust memory in every game that opens it.
#include "core/Records.h"

namespace brontix {

struct LevelBounds {
  static constexpr int kMaxLives = 10;
  static constexpr int kMaxProblemTime = 45;
  static constexpr int kKinds = 4;
  static constexpr int kThemes = 6;
  static constexpr int kCalculators = 4;
  static constexpr int kKeys = 4;

  // A copy with every field inside those bounds; tables outside 1..12 and repeats are
  // dropped, and a level left with none asks all twelve.
  static Level Bounded(const Level& level);
};

}  // namespace brontix
