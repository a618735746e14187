#pragma once
// The bench's own simulated child. Each fact has a memory strength in days: the chance of
// recalling it is exp(-days since last seen / strength). A recalled answer takes longer the
// weaker the memory (800 ms plus up to 4 s; nothing in it knows the game's 3 s); a fact not
// recalled is sometimes worked out slowly and otherwise missed. A recall strengthens the
// memory by at least 1.3 times, the more the harder it was (so spaced practice beats massed);
// a miss, then seeing the answer, weakens it but never below a fresh memory. The same learner meets every chooser:
// nothing in it follows any chooser's rules.
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "bench/learning/Learner.h"

namespace brontix::bench {

class SimulatedLearner : public Learner {
 public:
  enum class Population { Blank, Beginner, Typical, NearlyFluent };
  static bool ParsePopulation(const std::string& name, Population& out);

  // start: the Unix time of the first session.
  SimulatedLearner(unsigned seed, Population population, std::int64_t start);

  void Day(int, std::int64_t) override {}
  Reply Ask(int a, int b, std::int64_t now) override;
  void Shown(int, int, std::int64_t) override {}
  void End() override {}
  std::optional<double> ChanceFast(int a, int b, std::int64_t when) const override;
  std::optional<bool> KnewAtStart(int a, int b) const override;

 private:
  struct Memory {
    bool met = false;
    double strengthDays = 0;
    std::int64_t last = 0;
    bool knewAtStart = false;
  };
  double Recall(const Memory& m, std::int64_t now) const;
  static double RecalledMs(double recall);
  static int Slot(int a, int b) { return (a - 1) * 12 + (b - 1); }

  std::mt19937 rng_;
  std::array<Memory, 144> memory_{};
};

}  // namespace brontix::bench
