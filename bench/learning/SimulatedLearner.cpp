#include "bench/learning/SimulatedLearner.h"

#include <algorithm>
#include <cmath>

namespace brontix::bench {

namespace {
constexpr double kDay = 86400.0;
constexpr double kFreshDays = 1.0;     // a fact just seen for the first time
constexpr double kTimeSpread = 0.25;   // of the log of a recalled answer's time
constexpr double kWorkedOut = 0.3;     // not recalled, but counted out
constexpr double kFastMs = 3000;       // only for the learner's own true figure

bool In(int x, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), x) != set.end(); }

// The facts children find hardest, both ways round.
bool Hardest(int a, int b) {
  static constexpr int kHard[][2] = {{6, 7}, {6, 8}, {7, 7}, {7, 8}, {8, 8}, {7, 9}, {8, 9}, {7, 12}};
  for (const auto& h : kHard)
    if ((a == h[0] && b == h[1]) || (a == h[1] && b == h[0])) return true;
  return false;
}
}  // namespace

bool SimulatedLearner::ParsePopulation(const std::string& name, Population& out) {
  if (name == "blank") out = Population::Blank;
  else if (name == "beginner") out = Population::Beginner;
  else if (name == "typical") out = Population::Typical;
  else if (name == "nearly-fluent") out = Population::NearlyFluent;
  else return false;
  return true;
}

SimulatedLearner::SimulatedLearner(unsigned seed, Population population, std::int64_t start) : rng_(seed) {
  std::uniform_real_distribution<double> strength(20, 60), coin(0, 1);
  for (int a = 1; a <= 12; ++a)
    for (int b = 1; b <= 12; ++b) {
      bool knows = false;
      switch (population) {
        case Population::Blank:
          break;
        case Population::Beginner:
          knows = In(a, {1, 2, 10}) || In(b, {1, 2, 10});
          break;
        case Population::Typical:
          // Half the rest, a fact and its reverse together.
          knows = In(a, {1, 2, 3, 4, 5, 10, 11}) || In(b, {1, 2, 3, 4, 5, 10, 11}) ||
                  (a <= b ? coin(rng_) < 0.5 : memory_[static_cast<size_t>(Slot(b, a))].knewAtStart);
          break;
        case Population::NearlyFluent:
          knows = !Hardest(a, b);
          break;
      }
      Memory& m = memory_[static_cast<size_t>(Slot(a, b))];
      m.knewAtStart = knows;
      if (knows) {
        m.met = true;
        m.strengthDays = strength(rng_);
        m.last = start - static_cast<std::int64_t>(kDay);
      }
    }
}

double SimulatedLearner::Recall(const Memory& m, std::int64_t now) const {
  if (!m.met) return 0;
  return std::exp(-static_cast<double>(now - m.last) / kDay / m.strengthDays);
}

// A weak memory is slow to come: the time grows as the chance of recall falls.
double SimulatedLearner::RecalledMs(double recall) { return 800 + 4000 * std::pow(1 - recall, 1.5); }

Learner::Reply SimulatedLearner::Ask(int a, int b, std::int64_t now) {
  Memory& m = memory_[static_cast<size_t>(Slot(a, b))];
  std::uniform_real_distribution<double> u(0, 1);
  std::normal_distribution<double> spread(0, kTimeSpread);
  const double p = Recall(m, now);
  Reply r;
  const bool recalled = u(rng_) < p;
  if (recalled) {
    r = {a * b, static_cast<int>(RecalledMs(p) * std::exp(spread(rng_)))};
  } else if (u(rng_) < kWorkedOut) {
    r = {a * b, std::uniform_int_distribution<int>(4500, 10000)(rng_)};
  } else {
    // A near miss or nothing at all.
    r = u(rng_) < 0.2 ? Reply{-1, 8000} : Reply{a * b + (u(rng_) < 0.5 ? a : -a), std::uniform_int_distribution<int>(2000, 8000)(rng_)};
  }
  // Learning from the answer, or from the answer shown after a miss.
  if (!m.met) {
    m.met = true;
    m.strengthDays = kFreshDays;
  } else if (recalled) {
    m.strengthDays *= 1.3 + 2.5 * (1 - p);  // a hard recall teaches most
  } else {
    m.strengthDays = std::max(kFreshDays, m.strengthDays * 0.8);
  }
  m.strengthDays = std::min(m.strengthDays, 400.0);
  m.last = now;
  return r;
}

std::optional<double> SimulatedLearner::ChanceFast(int a, int b, std::int64_t when) const {
  const Memory& m = memory_[static_cast<size_t>(Slot(a, b))];
  const double p = Recall(m, when);
  if (p <= 0) return 0.0;
  // The recalled answer's time is log-normal around RecalledMs(p).
  const double z = std::log(kFastMs / RecalledMs(p)) / kTimeSpread;
  return p * 0.5 * std::erfc(-z / std::sqrt(2.0));
}

std::optional<bool> SimulatedLearner::KnewAtStart(int a, int b) const {
  return memory_[static_cast<size_t>(Slot(a, b))].knewAtStart;
}

}  // namespace brontix::bench
