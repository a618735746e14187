#pragma once
// Random draws, uniform and inclusive at both ends; seedable, and scriptable for tests.
#include <cstdint>
#include <deque>
#include <random>

namespace brontix {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from lo to hi, both included.
  virtual int Range(int lo, int hi) = 0;
  // A number from lo to hi, both possible.
  virtual float Range(float lo, float hi) = 0;
};

// Draws from a seeded generator: the same seed gives the same draws.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;

 private:
  std::mt19937 gen_;
};

// Hands out scripted draws in order, then falls back to a seeded generator. A scripted value
// outside the asked range is clamped into it (and counted), so a wrong script shows in tests.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(uint32_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
  void PushInt(int v) { ints_.push_back(v); }
  void PushFloat(float v) { floats_.push_back(v); }
  template <class... T>
  void Ints(T... v) { (ints_.push_back(v), ...); }
  int Range(int lo, int hi) override;
  float Range(float lo, float hi) override;
  size_t pendingInts() const { return ints_.size(); }
  size_t pendingFloats() const { return floats_.size(); }
  int clamped = 0;  // scripted values that fell outside their range

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  SeededRandom fallback_;
};

}  // namespace brontix
