#include "server/Levelling.h"

namespace brontix::server {

std::int64_t Levelling::PointsFor(int level) {
  if (level <= 1) return 0;
  if (level > kMaxLevel) level = kMaxLevel;
  const std::int64_t n = level - 1;
  return kPointsStep * n * n;
}

int Levelling::LevelFor(std::int64_t score) {
  // At most 144 steps: cheaper to walk than to trust a floating square root.
  int level = 1;
  while (level < kMaxLevel && PointsFor(level + 1) <= score) ++level;
  return level;
}

}  // namespace brontix::server
