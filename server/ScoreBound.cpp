/*
 * Adds up the score ceiling from a grid of right-answer counts: table points, streak bonuses and
 * power-ups.
 */
#include "server/ScoreBound.h"

namespace brontix::server {

std::int64_t ScoreBound::StreakBonus(std::int64_t right) {
  const std::int64_t rest = right % 15;
  // 20 right gives 1800 for the full 15, then 100 + 200 for the remaining 5: 2100.
  return right / 15 * 1800 + (rest >= 3 ? 100 : 0) + (rest >= 5 ? 200 : 0) + (rest >= 10 ? 500 : 0);
}

std::int64_t ScoreBound::MaxLevelScore(const Grid& corrects, int lives) {
  std::int64_t right = 0;
  std::int64_t points = 0;
  // Index (factor - 1) * 12 + (table - 1): the table is the column.
  for (size_t k = 0; k < corrects.size(); ++k) {
    right += corrects[k];
    points += corrects[k] * static_cast<std::int64_t>(k % 12 + 1);
  }
  return points + StreakBonus(right) + kPowerUpPoints * (right + lives + 1);
}

}  // namespace brontix::server
