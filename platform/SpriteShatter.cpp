/*
 * Keeps a shatter's progress as a start value, a direction and a time, from which Spread works out
 * the current amount on demand. Shatter and Reset only turn the direction round; Pieces computes
 * the fixed grid and flight paths from the piece numbers.
 */
#include "platform/SpriteShatter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace brontix {

namespace {
// A fixed spread in [-1, 1] from a piece's number: no random source, the same every time.
float Spread01(int n, int salt) {
  unsigned h = static_cast<unsigned>(n) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder is 0 to 2000, so 500 gives -0.5.
  return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}
}  // namespace

float SpriteShatter::Spread(double now) const {
  const float t = static_cast<float>(std::clamp((now - changedAt_) / kMoveSeconds, 0.0, 1.0));
  // Reset 0.3 s into a shatter starts from 0.5 and still takes the full kMoveSeconds to reach 0.
  return shattered_ ? from_ + (1 - from_) * t : from_ * (1 - t);
}

void SpriteShatter::Shatter() {
  if (shattered_) return;
  const double now = engine().clock().realTime();
  // Spread must be read before the direction and time change, or the pieces would jump.
  from_ = Spread(now);
  shattered_ = true;
  changedAt_ = now;
}

void SpriteShatter::Reset() {
  if (!shattered_) return;
  const double now = engine().clock().realTime();
  from_ = Spread(now);
  shattered_ = false;
  changedAt_ = now;
}

std::vector<SpriteShatter::Piece> SpriteShatter::Pieces() const {
  std::vector<Piece> out;
  const int cols = std::max(1, columns), rws = std::max(1, rows);
  for (int r = 0; r < rws; ++r)
    for (int c = 0; c < cols; ++c) {
      const int n = r * cols + c;
      Piece p;
      p.source = {static_cast<float>(c) / cols, static_cast<float>(r) / rws, 1.0f / cols, 1.0f / rws};
      // Away from the middle, and a little at random.
      const Vec2 centre{(c + 0.5f) / cols - 0.5f, (r + 0.5f) / rws - 0.5f};
      // The -0.3 pulls every piece downwards, as y grows upwards.
      p.offset = {centre.x * 1.6f + 0.35f * Spread01(n, 1), centre.y * 1.6f + 0.35f * Spread01(n, 2) - 0.3f};
      p.angle = 180 * Spread01(n, 3);
      out.push_back(p);
    }
  return out;
}

}  // namespace brontix
