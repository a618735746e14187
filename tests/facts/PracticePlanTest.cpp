#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "core/facts/PracticePlan.h"
#include "core/facts/PracticeSession.h"

using namespace brontix::facts;

namespace {

constexpr std::int64_t kDay = FactBook::kDay;
constexpr std::int64_t kStart = 20000 * kDay + 16 * 3600;

int Fact(int m, int t) { return *FactBook::Index(m, t); }

PracticePlan::Draw Seeded(unsigned seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng); };
}

// Puts a fact in a box, due at the given time.
void Place(FactBook& book, int fact, int box, std::int64_t due) {
  book.at(fact).box = box;
  book.at(fact).due = due;
}

// The properties every planned session keeps, whatever the states.
void ExpectSound(const FactBook& book, std::int64_t now, const std::vector<PlannedQuestion>& plan) {
  std::vector<int> fresh;
  for (const auto& q : plan)
    if (q.isNew && std::find(fresh.begin(), fresh.end(), q.fact) == fresh.end()) fresh.push_back(q.fact);
  EXPECT_LE(fresh.size(), 4u);
  for (size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_FALSE(book.at(fresh[i]).met());
    for (size_t j = i + 1; j < fresh.size(); ++j)
      EXPECT_FALSE(PracticePlan::Interfere(fresh[i], fresh[j])) << fresh[i] << " and " << fresh[j];
  }
  // With enough known facts, each new fact comes with at least 3 known ones.
  std::set<int> known;
  for (const auto& q : plan)
    if (book.at(q.fact).met()) known.insert(q.fact);
  if (book.MetCount() >= 12) {
    EXPECT_GE(known.size(), 3 * fresh.size());
  }
  // Every due review is asked before any fact that is not due, up to the session's length.
  const auto due = PracticePlan::DueReviews(book, now);
  size_t seenDue = 0;
  for (const auto& q : plan) {
    if (q.isNew) continue;
    if (book.at(q.fact).dueAt(now)) {
      ++seenDue;
    } else if (book.at(q.fact).met()) {
      EXPECT_GE(seenDue, std::min(due.size(), plan.size())) << "a fact not due came before a due one";
    }
  }
  EXPECT_GE(plan.size(), 20u);
  EXPECT_LE(plan.size(), 30u);
}

}  // namespace

TEST(PracticePlan, InterferenceIsSameProductOrNeighboursInOneTable) {
  struct Case {
    int am, at, bm, bt;
    bool interfere;
  };
  for (const Case& c : {Case{6, 7, 6, 8, true}, Case{7, 6, 8, 6, true}, Case{6, 7, 7, 6, true},
                        Case{3, 8, 4, 6, true}, Case{6, 7, 8, 6, true}, Case{6, 7, 6, 9, false},
                        Case{2, 3, 5, 7, false}, Case{1, 1, 2, 2, false}})
    EXPECT_EQ(PracticePlan::Interfere(Fact(c.am, c.at), Fact(c.bm, c.bt)), c.interfere)
        << c.am << "x" << c.at << " / " << c.bm << "x" << c.bt;
}

TEST(PracticePlan, DueReviewsComeFirstMostOverdueFirst) {
  FactBook book;
  for (int t = 1; t <= 12; ++t) Place(book, Fact(1, t), 3, kStart + kDay);  // known, not due
  Place(book, Fact(7, 8), 2, kStart - 3 * kDay);
  Place(book, Fact(6, 7), 1, kStart - 5 * kDay);
  Place(book, Fact(9, 4), 4, kStart);
  const auto plan = PracticePlan::Build(book, kStart, Seeded(1));
  ASSERT_GE(plan.size(), 3u);
  EXPECT_EQ(plan[0].fact, Fact(6, 7));
  EXPECT_EQ(plan[1].fact, Fact(7, 8));
  ExpectSound(book, kStart, plan);
  std::vector<int> dueSeen;
  for (const auto& q : plan)
    if (book.at(q.fact).dueAt(kStart)) dueSeen.push_back(q.fact);
  ASSERT_GE(dueSeen.size(), 3u);
  EXPECT_EQ(dueSeen[2], Fact(9, 4));
}

TEST(PracticePlan, ManyDueReviewsLeaveNoRoomForNewFacts) {
  FactBook book;
  for (int i = 0; i < 40; ++i) Place(book, i, 2, kStart - i);
  const auto plan = PracticePlan::Build(book, kStart, Seeded(2));
  for (const auto& q : plan) EXPECT_FALSE(q.isNew);
  ExpectSound(book, kStart, plan);
}

TEST(PracticePlan, AFirstSessionMeetsFourEasyDissimilarFacts) {
  FactBook book;
  const auto plan = PracticePlan::Build(book, kStart, Seeded(3));
  std::set<int> fresh;
  for (const auto& q : plan) fresh.insert(q.fact);
  EXPECT_EQ(fresh.size(), 4u);
  // The easiest tables first: only the ones, twos and tens.
  auto easy = [](int x) { return x == 1 || x == 2 || x == 10; };
  for (int f : fresh) EXPECT_TRUE(easy(FactBook::M(f)) && easy(FactBook::T(f))) << f;
  ExpectSound(book, kStart, plan);
}

TEST(PracticePlan, EachNewFactComesWithThreeKnownOnesEvenWhenFewAreKnown) {
  FactBook book;
  for (int t : {1, 2, 3, 4}) Place(book, Fact(10, t), 2, kStart + kDay);  // four known, none due
  const auto plan = PracticePlan::Build(book, kStart, Seeded(7));
  ExpectSound(book, kStart, plan);
  std::set<int> seen;
  int newFacts = 0;
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!plan[i].isNew || !seen.insert(plan[i].fact).second) continue;
    ++newFacts;
    // From its first showing to its second: known facts only between, and one more after.
    int known = 0;
    for (size_t j = i + 1; j < plan.size() && j <= i + 4; ++j) known += book.at(plan[j].fact).met() ? 1 : 0;
    EXPECT_GE(known, 3) << "new fact " << plan[i].fact << " at question " << i;
  }
  EXPECT_EQ(newFacts, 4);
}

TEST(PracticePlan, FormsAreTheOnesAskedFor) {
  FactBook book;
  const auto plan = PracticePlan::Build(book, kStart, Seeded(4), {Form::Division});
  for (const auto& q : plan) EXPECT_EQ(q.form, Form::Division);
}

TEST(PracticeSession, AMissedFactComesBackThreeQuestionsLater) {
  FactBook book;
  PracticeSession session(PracticePlan::Build(book, kStart, Seeded(5)));
  const int size = static_cast<int>(session.questions().size());
  const int missed = session.Current()->fact;
  session.Answer(false);
  ASSERT_EQ(static_cast<int>(session.questions().size()), size + 1);
  EXPECT_EQ(session.questions()[static_cast<size_t>(session.asked() + PracticeSession::kRepeatAfter)].fact, missed);
  // A child who misses everything still finishes: the session never grows past its limit.
  while (!session.finished()) session.Answer(false);
  EXPECT_EQ(session.asked(), PracticeSession::kMaxQuestions);
}

// Four weeks of daily sessions by a learner who answers right and fast from the second time
// on: facts move through the boxes, every session keeps its rules, and fluency comes on a
// second day only.
TEST(PracticePlan, FourWeeksOfDailySessions) {
  FactBook book;
  std::map<int, int> timesSeen;
  std::map<int, std::int64_t> firstFastDay;
  auto draw = Seeded(6);
  for (int day = 0; day < 28; ++day) {
    std::int64_t now = kStart + day * kDay;
    const auto plan = PracticePlan::Build(book, now, draw);
    ExpectSound(book, now, plan);
    PracticeSession session(plan);
    while (auto q = session.Current()) {
      const bool right = timesSeen[q->fact]++ > 0;
      const auto before = book.at(q->fact);
      const auto outcome = book.Record(q->fact, {now, right ? 1800 : 4000, right});
      if (right && !firstFastDay.count(q->fact)) firstFastDay[q->fact] = FactBook::DayOf(now);
      if (outcome.becameFluent) {
        EXPECT_GT(FactBook::DayOf(now), firstFastDay[q->fact]);
      }
      const bool missedToday = !before.recent.empty() && !before.recent.back().right &&
                               FactBook::DayOf(before.recent.back().at) == FactBook::DayOf(now);
      if (right && before.dueAt(now) && !missedToday) {
        EXPECT_EQ(book.at(q->fact).box, std::min(before.box + 1, 5));
      }
      if (!right) {
        EXPECT_EQ(book.at(q->fact).box, 1);
      }
      session.Answer(right);
      now += 7;
    }
  }
  EXPECT_GT(book.FluentCount(), 20);
  EXPECT_LT(book.FluentCount(), 144);
  bool someHigh = false;
  for (int i = 0; i < 144; ++i) someHigh |= book.at(i).box >= 4;
  EXPECT_TRUE(someHigh);
}
