// Does practice teach faster? A simulated learner plays one session of 24 questions (about
// three minutes) a day until every fact is fluent, by the game's own rule (right within 3 s on
// two different days since the last mistake), with three ways of choosing the questions:
//   scheduler - the practice scheduler;
//   adaptive  - the play screen's choice as it is (a table at random, then four times in ten
//               one of the three weakest multipliers by lifetime counts, else any), on a level
//               of all twelve tables in the three forms, counts updated when a play is saved;
//   random    - a fact uniformly at random.
// The same learner and the same seeds for each. A benchmark, not a test: it prints figures.
//   bench_learning [seeds] [max-sessions]
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/learning/SimulatedLearner.h"
#include "core/facts/FactBook.h"
#include "core/facts/PracticePlan.h"
#include "core/facts/PracticeSession.h"
#include "play/Problem.h"

using namespace brontix;
using facts::FactBook;

namespace {

constexpr int kQuestions = 24;
constexpr std::int64_t kDay = FactBook::kDay;
constexpr std::int64_t kFirstDay = 20000 * kDay + 16 * 3600;  // sessions at four in the afternoon

class Chooser {
 public:
  virtual ~Chooser() = default;
  virtual void Begin(const FactBook& book, std::int64_t now) = 0;
  virtual int Next() = 0;
  virtual void Answered(int fact, bool right) = 0;
  virtual void End() {}
};

class SchedulerChooser : public Chooser {
 public:
  explicit SchedulerChooser(unsigned seed) : rng_(seed) {}
  void Begin(const FactBook& book, std::int64_t now) override {
    session_.emplace(facts::PracticePlan::Build(
        book, now, [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }));
  }
  int Next() override {
    // A short plan (few facts left to meet) goes round again.
    if (auto q = session_->Current()) return q->fact;
    return session_->questions().empty() ? 0 : session_->questions().front().fact;
  }
  void Answered(int, bool right) override { session_->Answer(right); }

 private:
  std::mt19937 rng_;
  std::optional<facts::PracticeSession> session_;
};

class AdaptiveChooser : public Chooser {
 public:
  explicit AdaptiveChooser(unsigned seed) : rng_(seed) {}
  void Begin(const FactBook&, std::int64_t) override {}
  int Next() override {
    const int t = Draw(1, 12);
    std::array<int, 12> right{}, wrong{};
    int total = 0;
    for (int m = 1; m <= 12; ++m) {
      const size_t k = static_cast<size_t>(*FactBook::Index(m, t));
      right[static_cast<size_t>(m - 1)] = saved_.right[k];
      wrong[static_cast<size_t>(m - 1)] = saved_.wrong[k];
      total += saved_.right[k] + saved_.wrong[k];
    }
    int m;
    if (total <= 10 || Draw(1, 10) > 4) {
      m = Draw(1, 12);
    } else {
      m = Problem::WeakestOrder(right, wrong)[static_cast<size_t>(Draw(0, 2))];
    }
    return *FactBook::Index(m, t);
  }
  void Answered(int fact, bool right) override {
    (right ? play_.right : play_.wrong)[static_cast<size_t>(fact)]++;
  }
  // The play's counts reach the choice only with the save.
  void End() override {
    for (size_t i = 0; i < 144; ++i) {
      saved_.right[i] += play_.right[i];
      saved_.wrong[i] += play_.wrong[i];
    }
    play_ = {};
  }

 private:
  struct Counts {
    std::array<int, 144> right{}, wrong{};
  };
  int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937 rng_;
  Counts saved_, play_;
};

class RandomChooser : public Chooser {
 public:
  explicit RandomChooser(unsigned seed) : rng_(seed) {}
  void Begin(const FactBook&, std::int64_t) override {}
  int Next() override { return std::uniform_int_distribution<int>(0, 143)(rng_); }
  void Answered(int, bool) override {}

 private:
  std::mt19937 rng_;
};

struct Outcome {
  int to90 = -1;   // sessions until 130 of 144 are fluent; -1 when never within the limit
  int toAll = -1;  // until all 144 are
};

Outcome Run(Chooser& chooser, unsigned seed, int maxSessions) {
  bench::SimulatedLearner learner(seed);
  FactBook book;
  Outcome out;
  for (int s = 1; s <= maxSessions; ++s) {
    std::int64_t now = kFirstDay + (s - 1) * kDay;
    learner.NewSession();
    chooser.Begin(book, now);
    for (int q = 0; q < kQuestions; ++q) {
      const int fact = chooser.Next();
      const auto reply = learner.Answer(fact, now);
      book.Record(fact, {now, reply.ms, reply.right});
      chooser.Answered(fact, reply.right);
      now += (reply.ms + (reply.right ? 1000 : 2000)) / 1000;
    }
    chooser.End();
    const int fluent = book.FluentCount();
    if (out.to90 < 0 && fluent * 10 >= FactBook::kFacts * 9) out.to90 = s;
    if (fluent == FactBook::kFacts) {
      out.toAll = s;
      break;
    }
  }
  return out;
}

std::string Summary(std::vector<int> v, int limit) {
  const size_t reached = static_cast<size_t>(std::count_if(v.begin(), v.end(), [](int x) { return x > 0; }));
  if (reached == 0) return "no run got there within " + std::to_string(limit) + " sessions";
  std::vector<int> got;
  for (int x : v)
    if (x > 0) got.push_back(x);
  std::sort(got.begin(), got.end());
  double mean = 0;
  for (int x : got) mean += x;
  mean /= static_cast<double>(got.size());
  char text[200];
  std::snprintf(text, sizeof text, "median %4d  mean %7.1f  min %4d  max %4d", got[got.size() / 2], mean, got.front(),
                got.back());
  std::string out = text;
  if (reached < v.size())
    out += "  (" + std::to_string(v.size() - reached) + " of " + std::to_string(v.size()) + " runs not within " +
           std::to_string(limit) + ")";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int maxSessions = argc > 2 ? std::atoi(argv[2]) : 3000;
  if (seeds < 1 || maxSessions < 1) {
    std::fprintf(stderr, "usage: bench_learning [seeds >= 1] [max-sessions >= 1]\n");
    return 2;
  }
  struct Row {
    const char* name;
    std::vector<int> to90, toAll;
  };
  std::vector<Row> rows = {{"scheduler", {}, {}}, {"adaptive", {}, {}}, {"random", {}, {}}};
  for (int s = 0; s < seeds; ++s) {
    const unsigned seed = 1000u + static_cast<unsigned>(s);
    std::unique_ptr<Chooser> choosers[] = {std::make_unique<SchedulerChooser>(seed),
                                           std::make_unique<AdaptiveChooser>(seed),
                                           std::make_unique<RandomChooser>(seed)};
    for (size_t i = 0; i < rows.size(); ++i) {
      const Outcome o = Run(*choosers[i], seed, maxSessions);
      rows[i].to90.push_back(o.to90);
      rows[i].toAll.push_back(o.toAll);
    }
    std::fprintf(stderr, "\rseed %d of %d", s + 1, seeds);
  }
  std::fprintf(stderr, "\n");
  std::printf("Daily sessions of %d questions, %d learners (seeds 1000..%d), at most %d sessions\n", kQuestions,
              seeds, 999 + seeds, maxSessions);
  for (const Row& r : rows) {
    std::printf("%-10s 90%% fluent: %s\n", r.name, Summary(r.to90, maxSessions).c_str());
    std::printf("%-10s all fluent: %s\n", r.name, Summary(r.toAll, maxSessions).c_str());
  }
  return 0;
}
