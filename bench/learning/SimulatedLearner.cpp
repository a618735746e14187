/*
 * Draws each reply from how well the fact is held, then changes that strength, so today's answers
 * set the odds of later ones. Answer takes the odds from ChanceFast before it touches the memory,
 * and its draws share one seeded generator, so the same calls in the same order repeat. NewSession
 * must come before a session's answers, because it empties the list that interference is checked
 * against.
 */
#include "bench/learning/SimulatedLearner.h"

#include <algorithm>
#include <cmath>

#include "core/facts/FactBook.h"
#include "core/facts/PracticePlan.h"

namespace brontix::bench {

namespace {
constexpr double kBest = 0.95;
constexpr double kFirstStrength = 0.5;  // days
constexpr double kDay = 86400.0;

double Prior(int fact) {
  auto easy = [](int x) { return x == 1 || x == 2 || x == 5 || x == 10 || x == 11; };
  const int m = facts::FactBook::M(fact), t = facts::FactBook::T(fact);
  if (m == 1 || t == 1) return 0.6;
  return easy(m) || easy(t) ? 0.15 : 0.03;
}
}  // namespace

void SimulatedLearner::NewSession() {
  ++session_;
  metCount_ = 0;
}

double SimulatedLearner::ChanceFast(int fact, std::int64_t now) const {
  const Memory& m = memory_[static_cast<size_t>(fact)];
  if (!m.met) return Prior(fact);
  const double days = static_cast<double>(now - m.last) / kDay;
  // Strength 2 days and a gap of 2 days give 0.95 * 0.5 = 0.475.
  return kBest * std::pow(2.0, -days / m.strengthDays);
}

SimulatedLearner::Reply SimulatedLearner::Answer(int fact, std::int64_t now) {
  std::uniform_real_distribution<double> u(0, 1);
  const double fast = ChanceFast(fact, now);
  const double roll = u(rng_);
  Reply r;
  if (roll < fast) {
    r = {true, std::uniform_int_distribution<int>(1200, 2800)(rng_)};
  } else if (roll < fast + (1 - fast) * 0.4) {
    // Takes 40% of what is left: with fast = 0.5, rolls from 0.5 up to 0.7 land here.
    r = {true, std::uniform_int_distribution<int>(3200, 8000)(rng_)};  // worked out, slowly
  } else {
    r = {false, std::uniform_int_distribution<int>(2000, 9000)(rng_)};
  }

  Memory& m = memory_[static_cast<size_t>(fact)];
  if (!m.met) {
    m.met = true;
    m.session = session_;
    double start = kFirstStrength;
    // Met beside a fact it is easily confused with: both are held less well.
    for (int i = 0; i < metCount_; ++i) {
      const int other = metThisSession_[static_cast<size_t>(i)];
      if (facts::PracticePlan::Interfere(fact, other)) {
        start *= 0.5;
        memory_[static_cast<size_t>(other)].strengthDays *= 0.7;
      }
    }
    if (metCount_ < static_cast<int>(metThisSession_.size())) metThisSession_[static_cast<size_t>(metCount_++)] = fact;
    m.strengthDays = start;
  } else if (r.right) {
    const double gapDays = static_cast<double>(now - m.last) / kDay;
    // A gap of at least the full strength triples it; an immediate repeat multiplies it by only
    // 1.2.
    m.strengthDays *= 1.2 + 1.8 * std::min(1.0, gapDays / m.strengthDays);
  } else {
    m.strengthDays = std::max(0.25, m.strengthDays * 0.7);
  }
  m.strengthDays = std::min(m.strengthDays, 365.0);
  m.last = now;
  return r;
}

}  // namespace brontix::bench
