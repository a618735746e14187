#include "platform/Random.h"

#include <algorithm>

namespace brontix {

int SeededRandom::Range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float SeededRandom::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // Inclusive of hi: draw over the closed interval by nudging the open end.
  float v = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(gen_);
  return std::min(v, hi);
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
