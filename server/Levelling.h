#pragma once

#include <cstdint>

namespace brontix::server {

// The RPG level curve. Level L needs 50 * (L - 1)^2 total points: level 1 at 0
// points, 2 at 50, 3 at 200, 10 at 4,050, 144 (the top) at 1,022,450. Quadratic so
// the first levels come within a few plays and the later ones take a school year.
// Non-decreasing in the score; anything at or below 0 is level 1.
class Levelling {
 public:
  static constexpr int kMaxLevel = 144;
  static constexpr std::int64_t kPointsStep = 50;

  static std::int64_t PointsFor(int level);
  static int LevelFor(std::int64_t score);
};

}  // namespace brontix::server
