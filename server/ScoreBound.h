#pragma once

#include <cstdint>

#include "server/Store.h"

namespace brontix::server {

// The most points one play of a level can earn from the answers it reports.
//
// A right answer scores its table (1..12). Streak bonuses come at 3, 5, 10 and
// 15 right in a row (100, 200, 500, 1000) and the count starts over after 15,
// so R right answers earn at most 1800 per full 15 plus the milestones the rest
// reach. A power-up comes with at most one problem each and is worth at most
// 500. Problems shown are at most R + W + T + 1 (right, wrong, timed out, the
// one on screen at the end), and every wrong answer or time-out costs a life:
// W + T <= lives + E, where E counts extra-life power-ups, which are not bonus
// points. So bonus power-ups <= (R + W + T + 1) - E <= R + lives + 1.
// Wrong answers only take points away, so they do not raise the bound.
class ScoreBound {
 public:
  static constexpr std::int64_t kPowerUpPoints = 500;

  static std::int64_t MaxLevelScore(const Grid& corrects, int lives);
  static std::int64_t StreakBonus(std::int64_t rightAnswers);
};

}  // namespace brontix::server
