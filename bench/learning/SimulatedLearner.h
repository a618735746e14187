#pragma once
// A simulated child learning the 144 facts. Each fact has a memory strength in days: the
// chance of a right, fast answer is 0.95 halved for every strength's worth of days since the
// fact was last seen. A right answer strengthens it, the more so the longer the gap (spacing);
// an answer seen again within the same minute adds little (massing); a miss weakens it.
// Meeting a fact in the same session as a fact that interferes with it (the same product, or
// a neighbour in the same table) starts both weaker. Before its first meeting a fact is known
// by chance only, the easy tables more often.
#include <array>
#include <cstdint>
#include <random>

namespace brontix::bench {

class SimulatedLearner {
 public:
  struct Reply {
    bool right = false;
    int ms = 0;
  };

  explicit SimulatedLearner(unsigned seed) : rng_(seed) {}

  // Answers fact (a FactBook index) at now (Unix seconds), then learns from the shown answer.
  Reply Answer(int fact, std::int64_t now);
  // A new session begins: first meetings are counted afresh for interference.
  void NewSession();

 private:
  struct Memory {
    bool met = false;
    double strengthDays = 0;
    std::int64_t last = 0;
    int session = -1;  // the session of the first meeting
  };
  double ChanceFast(int fact, std::int64_t now) const;

  std::mt19937 rng_;
  std::array<Memory, 144> memory_{};
  int session_ = 0;
  std::array<int, 144> metThisSession_{};
  int metCount_ = 0;
};

}  // namespace brontix::bench
