// Does practice teach? A learner plays sessions on a schedule, with three ways of choosing
// the questions:
//   scheduler - the practice scheduler, its sessions as the game plays them;
//   adaptive  - the play screen's choice as it is (a table at random, then four times in ten
//               one of the three weakest multipliers by lifetime counts, else any), on a level
//               of all twelve tables, counts updated when a play is saved; 24 questions;
//   random    - a fact uniformly at random; 24 questions.
// Every chooser meets the same learners. The figures: sessions until 90% and all 144 facts
// are fluent by the game's rule (right within the answer time on days at least 3 days apart),
// and by the learner's own memory (facts it would answer right within 3 s tomorrow with a
// chance of 0.8 or more; only the built-in learner tells). A benchmark, not a test.
//   bench_learning [--seeds N] [--max-sessions N] [--population blank|beginner|typical|nearly-fluent]
//                  [--schedule daily|three-a-week|summer] [--learner-process CMD] [--trace N]
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/learning/LearnerProcess.h"
#include "bench/learning/SimulatedLearner.h"
#include "core/facts/FactBook.h"
#include "core/facts/PracticePlan.h"
#include "core/facts/PracticeSession.h"
#include "play/Problem.h"

using namespace brontix;
using bench::Learner;
using bench::SimulatedLearner;
using facts::FactBook;

namespace {

constexpr int kQuestions = 24;
constexpr std::int64_t kDay = FactBook::kDay;
constexpr std::int64_t kFirstDay = 20000 * kDay + 16 * 3600;  // sessions at four in the afternoon
constexpr double kMemoryFluent = 0.8;

enum class Schedule { Daily, ThreeAWeek, Summer };

// The day of session s (from 1), counted from the first session.
int DayOf(Schedule schedule, int s) {
  switch (schedule) {
    case Schedule::Daily:
      return s - 1;
    case Schedule::ThreeAWeek: {
      static constexpr int kWeek[] = {0, 2, 4};  // Monday, Wednesday, Friday
      return (s - 1) / 3 * 7 + kWeek[(s - 1) % 3];
    }
    case Schedule::Summer:
      return s <= 30 ? s - 1 : s - 1 + 21;  // three weeks without play after session 30
  }
  return s - 1;
}

// The fewest sessions in which a fact can be fluent by the game's rule: fast on the first
// session's day and again at least 3 days later.
int FewestAllowed(Schedule schedule) {
  int s = 1;
  while (DayOf(schedule, s) - DayOf(schedule, 1) < facts::FactState::kFluentSpacingDays) ++s;
  return s;
}

// The fewest sessions in which all 144 can be fluent by the game's rule, kQuestions questions
// a session: each fact needs a fast answer and another at least 3 days later. First answers
// as early and second ones as late as the sessions allow is the best arrangement (swapping a
// later first with an earlier second never breaks a pair), matched in order.
int FewestAllowedForAll(Schedule schedule) {
  const int answers = 2 * FactBook::kFacts;
  for (int n = (answers + kQuestions - 1) / kQuestions;; ++n) {
    bool fits = true;
    for (int k = 0; k < FactBook::kFacts && fits; ++k) {
      const int first = 1 + k / kQuestions;
      const int second = n - (FactBook::kFacts - 1 - k) / kQuestions;
      fits = DayOf(schedule, second) - DayOf(schedule, first) >= facts::FactState::kFluentSpacingDays;
    }
    if (fits) return n;
  }
}

class Chooser {
 public:
  virtual ~Chooser() = default;
  virtual void Begin(const FactBook& book, std::int64_t now) = 0;
  virtual int Next() = 0;
  virtual void Answered(int fact, bool right, bool inTime) = 0;
  // Whether the session has questions left; the others ask a fixed number.
  virtual bool More(int asked) const { return asked < kQuestions; }
  virtual void End() {}
};

class SchedulerChooser : public Chooser {
 public:
  explicit SchedulerChooser(unsigned seed) : rng_(seed) {}
  void Begin(const FactBook& book, std::int64_t now) override {
    session_.emplace(facts::PracticePlan::Build(
        book, now, [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }));
  }
  // The session as the game plays it: its own length, repeats and a sweep that stops.
  bool More(int) const override { return !session_->finished(); }
  int Next() override { return session_->Current()->fact; }
  void Answered(int, bool right, bool inTime) override { session_->Answer(right, inTime); }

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
  void Answered(int fact, bool right, bool) override {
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
  void Answered(int, bool, bool) override {}

 private:
  std::mt19937 rng_;
};

struct Outcome {
  int to90 = -1, toAll = -1;              // by the game's rule; -1 when never within the limit
  int memory90 = -1, memoryAll = -1;      // by the learner's memory
  int unknownMet = -1;                    // when every fact the learner did not know was asked
  double memoryAtGameAll = -1;            // the memory's fluent share when the game first says 144
  double questions = 0;                   // asked per session
};

int MemoryFluent(const Learner& learner, std::int64_t when) {
  int n = 0;
  for (int f = 0; f < FactBook::kFacts; ++f)
    if (learner.ChanceFast(FactBook::M(f), FactBook::T(f), when).value_or(0) >= kMemoryFluent) ++n;
  return n;
}

// One line a session, for seeing where the sessions go: questions, misses, fluent facts
// that lost fluency, fluent by the game and by memory, facts in each box.
struct SessionTrace {
  int questions = 0, misses = 0, lapses = 0;
  int early = 0, earlyFluent = 0;  // answers to facts met but not due, and the fluent among them
};

void Trace(int s, int day, const FactBook& book, const SessionTrace& t, int memory) {
  std::array<int, facts::FactState::kMaxBox + 1> boxes{};
  for (int f = 0; f < FactBook::kFacts; ++f) ++boxes[static_cast<size_t>(book.at(f).box)];
  std::fprintf(stderr,
               "session %3d day %3d asked %2d missed %2d lapses %2d early %2d (fluent %2d) fluent %3d memory %3d boxes",
               s, day, t.questions, t.misses, t.lapses, t.early, t.earlyFluent, book.FluentCount(), memory);
  for (int n : boxes) std::fprintf(stderr, " %3d", n);
  std::fprintf(stderr, "\n");
}

Outcome Run(Chooser& chooser, Learner& learner, Schedule schedule, int maxSessions, bool trace = false) {
  FactBook book;
  Outcome out;
  const bool tells = learner.ChanceFast(1, 1, kFirstDay).has_value();
  std::vector<int> firstAsked(FactBook::kFacts, 0);
  long asked = 0;
  int s = 1;
  for (; s <= maxSessions; ++s) {
    const int day = DayOf(schedule, s);
    std::int64_t now = kFirstDay + day * kDay;
    learner.Day(day, now);
    chooser.Begin(book, now);
    SessionTrace t;
    std::vector<bool> due(FactBook::kFacts);
    for (int f = 0; f < FactBook::kFacts; ++f) due[static_cast<size_t>(f)] = book.at(f).dueAt(now) || !book.at(f).met();
    for (int q = 0; chooser.More(q) && q < facts::PracticeSession::kMaxQuestions; ++q) {
      const int fact = chooser.Next();
      const int a = FactBook::M(fact), b = FactBook::T(fact);
      const Learner::Reply reply = learner.Ask(a, b, now);
      const bool right = reply.value == a * b;
      const bool wasFluent = book.at(fact).fluent();
      if (!due[static_cast<size_t>(fact)]) ++t.early, t.earlyFluent += wasFluent ? 1 : 0;
      book.Record(fact, {now, reply.ms, right});
      ++t.questions;
      t.misses += right && book.InTime(reply.ms) ? 0 : 1;
      t.lapses += wasFluent && !book.at(fact).fluent() ? 1 : 0;
      chooser.Answered(fact, right, book.InTime(reply.ms));
      if (!right) learner.Shown(a, b, now);
      if (!firstAsked[static_cast<size_t>(fact)]) firstAsked[static_cast<size_t>(fact)] = s;
      ++asked;
      now += (reply.ms + (right ? 1000 : 2000)) / 1000;
    }
    chooser.End();
    const int fluent = book.FluentCount();
    if (out.to90 < 0 && fluent * 10 >= FactBook::kFacts * 9) out.to90 = s;
    if (out.toAll < 0 && fluent == FactBook::kFacts) out.toAll = s;
    if (tells) {
      const int memory = MemoryFluent(learner, kFirstDay + (day + 1) * kDay);
      if (out.memory90 < 0 && memory * 10 >= FactBook::kFacts * 9) out.memory90 = s;
      if (out.memoryAll < 0 && memory == FactBook::kFacts) out.memoryAll = s;
      if (out.toAll == s) out.memoryAtGameAll = static_cast<double>(memory) / FactBook::kFacts;
    }
    if (trace) Trace(s, day, book, t, tells ? MemoryFluent(learner, kFirstDay + (day + 1) * kDay) : -1);
    if (out.toAll > 0 && (!tells || out.memoryAll > 0)) break;
  }
  learner.End();
  out.questions = static_cast<double>(asked) / std::min(s, maxSessions);
  int met = 0;
  for (int f = 0; f < FactBook::kFacts; ++f) {
    if (learner.KnewAtStart(FactBook::M(f), FactBook::T(f)).value_or(true)) continue;
    if (!firstAsked[static_cast<size_t>(f)]) met = -1;
    if (met >= 0) met = std::max(met, firstAsked[static_cast<size_t>(f)]);
  }
  out.unknownMet = met;
  return out;
}

// "median (min-max)", and how many runs did not get there.
std::string Summary(const std::vector<int>& v) {
  std::vector<int> got;
  for (int x : v)
    if (x > 0) got.push_back(x);
  if (got.empty()) return "never";
  std::sort(got.begin(), got.end());
  char text[80];
  std::snprintf(text, sizeof text, "%d (%d-%d)", got[got.size() / 2], got.front(), got.back());
  std::string out = text;
  if (got.size() < v.size()) out += ", " + std::to_string(v.size() - got.size()) + " never";
  return out;
}

std::string Share(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  char text[80];
  std::snprintf(text, sizeof text, "%.0f%% (%.0f-%.0f%%)", 100 * v[v.size() / 2], 100 * v.front(), 100 * v.back());
  return text;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "bench_learning: %s\nusage: bench_learning [--seeds N] [--max-sessions N] "
               "[--population blank|beginner|typical|nearly-fluent] [--schedule daily|three-a-week|summer] "
               "[--learner-process CMD] [--trace N]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a learner that dies is reported, not fatal
  int seeds = 20, maxSessions = 300;
  std::string population = "blank", scheduleName = "daily", command;
  int trace = 0;  // this learner's (from 1) sessions with the scheduler, on stderr
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--seeds" && (v = value())) seeds = std::atoi(v);
    else if (arg == "--max-sessions" && (v = value())) maxSessions = std::atoi(v);
    else if (arg == "--population" && (v = value())) population = v;
    else if (arg == "--schedule" && (v = value())) scheduleName = v;
    else if (arg == "--learner-process" && (v = value())) command = v;
    else if (arg == "--trace" && (v = value())) trace = std::atoi(v);
    else return Usage(("unknown or incomplete option " + arg).c_str());
  }
  SimulatedLearner::Population pop;
  if (!SimulatedLearner::ParsePopulation(population, pop)) return Usage("no such population");
  Schedule schedule;
  if (scheduleName == "daily") schedule = Schedule::Daily;
  else if (scheduleName == "three-a-week") schedule = Schedule::ThreeAWeek;
  else if (scheduleName == "summer") schedule = Schedule::Summer;
  else return Usage("no such schedule");
  if (seeds < 1 || maxSessions < 1) return Usage("seeds and sessions must be at least 1");

  struct Row {
    const char* name;
    std::vector<Outcome> runs;
  };
  std::vector<Row> rows = {{"scheduler", {}}, {"adaptive", {}}, {"random", {}}};
  try {
    for (int s = 0; s < seeds; ++s) {
      const unsigned seed = 1000u + static_cast<unsigned>(s);
      std::unique_ptr<Chooser> choosers[] = {std::make_unique<SchedulerChooser>(seed),
                                             std::make_unique<AdaptiveChooser>(seed),
                                             std::make_unique<RandomChooser>(seed)};
      for (size_t i = 0; i < rows.size(); ++i) {
        std::unique_ptr<Learner> learner;
        if (command.empty()) learner = std::make_unique<SimulatedLearner>(seed, pop, kFirstDay);
        else learner = std::make_unique<bench::LearnerProcess>(command, s);
        rows[i].runs.push_back(Run(*choosers[i], *learner, schedule, maxSessions, s + 1 == trace && i == 0));
      }
      std::fprintf(stderr, "\rlearner %d of %d", s + 1, seeds);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "\nbench_learning: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "\n");
  std::printf("%s learner, population %s, schedule %s, %d learners, at most %d sessions\n",
              command.empty() ? "built-in" : ("outside (" + command + ")").c_str(), population.c_str(),
              scheduleName.c_str(), seeds, maxSessions);
  std::printf("fewest sessions the spacing rule allows: %d for all 144 at %d questions a session (%d for one fact)\n",
              FewestAllowedForAll(schedule), kQuestions, FewestAllowed(schedule));
  std::printf("%-10s %9s  %-24s %-24s %-24s %-24s %-20s %s\n", "chooser", "questions", "90% by game",
              "144 by game", "90% by memory", "144 by memory", "unknown met", "memory at game 144");
  for (const Row& r : rows) {
    std::vector<int> to90, toAll, m90, mAll, met;
    std::vector<double> atAll;
    double questions = 0;
    for (const Outcome& o : r.runs) {
      to90.push_back(o.to90), toAll.push_back(o.toAll), m90.push_back(o.memory90), mAll.push_back(o.memoryAll);
      met.push_back(o.unknownMet), atAll.push_back(o.memoryAtGameAll);
      questions += o.questions;
    }
    const bool tells = command.empty();
    std::printf("%-10s %9.1f  %-24s %-24s %-24s %-24s %-20s %s\n", r.name, questions / static_cast<double>(r.runs.size()),
                Summary(to90).c_str(), Summary(toAll).c_str(), tells ? Summary(m90).c_str() : "-",
                tells ? Summary(mAll).c_str() : "-", tells ? Summary(met).c_str() : "-",
                tells ? Share(atAll).c_str() : "-");
  }
  return 0;
}
