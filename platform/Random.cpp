#include "platform/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brontix {

// The standard distributions are not the same in every C++ library, and a seed must give the
// same game on the desktop and in the browser: the draws are made here, by the method GCC's
// library uses for a 32-bit generator (Lemire's), so the desktop's seeds keep their games.
int SeededRandom::Range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  if (range > UINT32_MAX) return static_cast<int>(static_cast<int64_t>(static_cast<uint32_t>(gen_())) + lo);
  const uint32_t r = static_cast<uint32_t>(range);
  uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(gen_())) * r;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < r) {
    const uint32_t threshold = static_cast<uint32_t>(-r) % r;
    while (low < threshold) {
      product = static_cast<uint64_t>(static_cast<uint32_t>(gen_())) * r;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(product >> 32) + lo);
}

float SeededRandom::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // One 32-bit draw scaled into [0, 1), as GCC's library makes a float; inclusive of hi by
  // nudging the open end.
  float u = static_cast<float>(static_cast<uint32_t>(gen_())) / 4294967296.0f;
  if (u >= 1.0f) u = std::nextafter(1.0f, 0.0f);
  const float top = std::nextafter(hi, hi + 1.0f);
  return std::min(u * (top - lo) + lo, hi);
}

int ScriptedRandom::Range(int lo, int hi) {
  if (ints_.empty()) return fallback_.Range(lo, hi);
  int v = ints_.front();
  ints_.pop_front();
  if (hi < lo) std::swap(lo, hi);
  if (v < lo || v > hi) {
    ++clamped;
    v = std::clamp(v, lo, hi);
  }
  return v;
}

float ScriptedRandom::Range(float lo, float hi) {
  if (floats_.empty()) return fallback_.Range(lo, hi);
  float v = floats_.front();
  floats_.pop_front();
  if (hi < lo) std::swap(lo, hi);
  if (v < lo || v > hi) {
    ++clamped;
    v = std::clamp(v, lo, hi);
  }
  return v;
}

}  // namespace brontix
