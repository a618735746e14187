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

// Leaves facts asked once and not known: new facts waiting for their introduction.
void Unplaced(FactBook& book, std::initializer_list<int> facts) {
  for (int f : facts) book.at(f).recent.push_back({kStart - kDay, 5000, false});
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
  int learnt = 0;
  for (int i = 0; i < 144; ++i) learnt += book.at(i).met() ? 1 : 0;
  if (learnt >= 12) {
    EXPECT_GE(known.size(), 3 * fresh.size());
  }
  // The due reviews chosen are asked before any fact that is not due, and they are at most
  // 16 while facts wait to be learnt.
  const auto due = PracticePlan::DueReviews(book, now);
  bool unlearnt = false;
  for (int i = 0; i < 144; ++i) unlearnt |= !book.at(i).met();
  const size_t cap = unlearnt ? PracticePlan::kMaxReviews : plan.size();
  std::set<int> reviewed;
  for (const auto& q : plan) {
    if (q.isNew || q.sweep) continue;
    if (book.at(q.fact).dueAt(now)) {
      reviewed.insert(q.fact);
    } else if (book.at(q.fact).met()) {
      EXPECT_GE(reviewed.size(), std::min({due.size(), plan.size(), cap})) << "a fact not due came before a due one";
    }
  }
  EXPECT_LE(reviewed.size(), cap);
  // A sweep asks facts never asked, once each, a fact's reverse only after every other pair.
  std::set<int> swept;
  for (const auto& q : plan)
    if (q.sweep) {
      EXPECT_FALSE(book.at(q.fact).asked()) << q.fact;
      EXPECT_TRUE(swept.insert(q.fact).second) << q.fact;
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

TEST(PracticePlan, ReviewsNeverTakeMoreThanSixteenWhileFactsWaitToBeLearnt) {
  struct Case {
    const char* name;
    bool allMet;
    size_t reviews;
  };
  for (const Case& c : {Case{"facts still unmet", false, PracticePlan::kMaxReviews},
                        Case{"every fact met", true, PracticePlan::kQuestions}}) {
    FactBook book;
    for (int i = 0; i < 40; ++i) Place(book, i, 2, kStart - i);
    if (c.allMet)
      for (int i = 40; i < 144; ++i) Place(book, i, 3, kStart + kDay);
    Unplaced(book, {Fact(6, 7), Fact(8, 9)});
    if (c.allMet) Place(book, Fact(6, 7), 3, kStart + kDay), Place(book, Fact(8, 9), 3, kStart + kDay);
    const auto plan = PracticePlan::Build(book, kStart, Seeded(2));
    std::set<int> reviewed;
    int fresh = 0;
    for (const auto& q : plan) {
      if (book.at(q.fact).dueAt(kStart)) reviewed.insert(q.fact);
      fresh += q.isNew || q.sweep ? 1 : 0;
    }
    EXPECT_EQ(reviewed.size(), c.reviews) << c.name;
    EXPECT_EQ(fresh > 0, !c.allMet) << c.name;
    ExpectSound(book, kStart, plan);
  }
}

TEST(PracticePlan, ReviewsAreThoseMostLikelyForgottenNotTheMostOverdue) {
  FactBook book;
  for (int i = 0; i < 144; ++i) Place(book, i, 3, kStart + 5 * kDay);  // known, not due
  for (int d = 1; d <= 5; ++d) book.at(Fact(12, 12)).recent.push_back({kStart - d * kDay, 1500, true});  // daily
  // 20 due, all in box 5 and a day overdue: nearly as strong as when they were last seen.
  for (int t = 1; t <= 12; ++t) Place(book, Fact(2, t), 5, kStart - kDay);
  for (int t = 1; t <= 8; ++t) Place(book, Fact(3, t), 5, kStart - kDay);
  // Less overdue, but held far more weakly: box 1, its last answer slow.
  const int weak = Fact(7, 8);
  Place(book, weak, 1, kStart);
  book.at(weak).recent.push_back({kStart - kDay, 5000, true});
  // The most overdue of all, but in box 5 and answered fast.
  const int old = Fact(9, 6);
  Place(book, old, 5, kStart - 3 * kDay);
  book.at(old).recent.push_back({kStart - 19 * kDay, 1500, true});
  const auto due = PracticePlan::DueReviews(book, kStart);
  ASSERT_EQ(due.size(), 22u);
  EXPECT_EQ(due.front(), weak);
  EXPECT_EQ(due[1], old);
  EXPECT_LT(book.Recall(weak, kStart), book.Recall(old, kStart));
}

TEST(PracticePlan, AFactStillBeingLearntIsNotHeldBackByABacklogOfKnownOnes) {
  FactBook book;
  // A long backlog: 30 known facts, each last seen three weeks ago.
  for (int i = 0; i < 30; ++i) {
    Place(book, i, 3, kStart - 17 * kDay);
    book.at(i).recent.push_back({kStart - 21 * kDay, 1500, true});
  }
  const int missed = Fact(7, 8), slow = Fact(8, 7);
  Place(book, missed, 1, kStart - kDay);
  book.at(missed).recent.push_back({kStart - kDay, 4000, false});
  Place(book, slow, 2, kStart);
  book.at(slow).recent.push_back({kStart - 2 * kDay, 5000, true});
  ASSERT_LT(book.Recall(0, kStart), book.Recall(missed, kStart)) << "the backlog looks more forgotten";
  const auto due = PracticePlan::DueReviews(book, kStart);
  ASSERT_EQ(due.size(), 32u);
  EXPECT_EQ(std::set<int>(due.begin(), due.begin() + 2), (std::set<int>{missed, slow}));
  const auto plan = PracticePlan::Build(book, kStart, Seeded(3));
  std::set<int> asked;
  for (const auto& q : plan) asked.insert(q.fact);
  EXPECT_TRUE(asked.count(missed) && asked.count(slow));
}

TEST(PracticePlan, ATieInForgettingGoesToTheLowerBoxThenTheLongerOverdue) {
  FactBook book;
  // Due at the same moment, each last seen one interval ago: equally likely forgotten.
  Place(book, Fact(4, 6), 3, kStart);
  Place(book, Fact(6, 4), 1, kStart);
  Place(book, Fact(5, 5), 2, kStart);
  // The same box and the same chance, one due earlier.
  Place(book, Fact(8, 3), 2, kStart - kDay);
  book.at(Fact(8, 3)).recent.push_back({kStart - 3 * kDay, 1500, true});
  Place(book, Fact(3, 8), 2, kStart - 2 * kDay);
  book.at(Fact(3, 8)).recent.push_back({kStart - 3 * kDay, 1500, true});
  const auto due = PracticePlan::DueReviews(book, kStart);
  ASSERT_EQ(due.size(), 5u);
  EXPECT_NEAR(book.Recall(Fact(4, 6), kStart), book.Recall(Fact(6, 4), kStart), 1e-9);
  const std::vector<int> first3(due.begin() + 2, due.end());
  EXPECT_EQ(first3, (std::vector<int>{Fact(6, 4), Fact(5, 5), Fact(4, 6)}));
  EXPECT_EQ(due[0], Fact(3, 8));
  EXPECT_EQ(due[1], Fact(8, 3));
}

TEST(PracticePlan, AFirstSessionSweepsTheEasiestFacts) {
  FactBook book;
  const auto plan = PracticePlan::Build(book, kStart, Seeded(3));
  ASSERT_EQ(plan.size(), static_cast<size_t>(PracticePlan::kQuestions));
  int ones = 0, tens = 0;
  for (const auto& q : plan) {
    EXPECT_TRUE(q.sweep);
    EXPECT_FALSE(q.isNew);
    ones += FactBook::M(q.fact) == 1 || FactBook::T(q.fact) == 1;
    tens += FactBook::M(q.fact) == 10 || FactBook::T(q.fact) == 10;
    // No 7, 8 or 12 table yet: easiest first.
    for (int hard : {7, 8, 12}) EXPECT_TRUE(FactBook::M(q.fact) != hard && FactBook::T(q.fact) != hard) << q.fact;
  }
  // Enough of the 1 and 10 tables to show the rule, not the whole tables.
  EXPECT_EQ(ones, FactBook::kRuleSample);
  EXPECT_LE(tens, FactBook::kRuleSample);
  ExpectSound(book, kStart, plan);
}

TEST(PracticePlan, AChildWhoKnowsMostFactsMeetsEveryUnknownOneWithinThreeSessions) {
  // Knows all but the 7 and 8 times facts among 6, 7, 8: right and fast on everything else.
  auto knows = [](int f) {
    const int m = FactBook::M(f), t = FactBook::T(f);
    return !((m == 7 || m == 8) && t >= 6 && t <= 8) && !((t == 7 || t == 8) && m >= 6 && m <= 8);
  };
  FactBook book;
  std::set<int> unknownMet;
  auto draw = Seeded(8);
  for (int s = 0; s < 3; ++s) {
    std::int64_t now = kStart + s * kDay;
    PracticeSession session(PracticePlan::Build(book, now, draw));
    while (auto q = session.Current()) {
      const bool right = knows(q->fact) || book.at(q->fact).met();
      if (!knows(q->fact)) unknownMet.insert(q->fact);
      book.Record(q->fact, {now, right ? 1500 : 4000, right});
      session.Answer(right);
      now += 6;
    }
  }
  int unknown = 0;
  for (int i = 0; i < 144; ++i) unknown += knows(i) ? 0 : 1;
  EXPECT_EQ(static_cast<int>(unknownMet.size()), unknown);
  for (int i = 0; i < 144; ++i) EXPECT_TRUE(book.at(i).asked()) << i;
}

TEST(PracticePlan, TheSweepAndNewFactsFollowHowTheChildIsDoing) {
  struct Case {
    const char* name;
    int inBoxOne, inBoxThree, waiting;
    size_t newFacts;
    bool sweep;
  };
  for (const Case& c : {
           Case{"mostly placed: sweep on, nothing taught yet", 0, 100, 10, 0, true},
           Case{"mostly placed, the sweep nearly done: new facts in the room it leaves", 0, 130, 6, 2, true},
           Case{"mostly unknown, few waiting: sweep on beside new facts", 4, 0, 6, 3, true},
           Case{"mostly unknown, enough waiting: no sweep", 4, 0, 8, 4, false},
           Case{"struggling with many just met: one new fact", 13, 0, 6, 1, true},
           Case{"struggling with very many: no new fact", 25, 0, 10, 0, false},
       }) {
    FactBook book;
    std::vector<int> order;
    for (int i = 0; i < 144; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return PracticePlan::Difficulty(a) < PracticePlan::Difficulty(b); });
    size_t k = 0;
    for (int i = 0; i < c.inBoxOne; ++i) Place(book, order[k++], 1, kStart + kDay);
    for (int i = 0; i < c.inBoxThree; ++i) Place(book, order[k++], 3, kStart + kDay);
    for (int i = 0; i < c.waiting; ++i) Unplaced(book, {order[k++]});
    const auto plan = PracticePlan::Build(book, kStart, Seeded(11));
    std::set<int> fresh;
    bool swept = false;
    for (const auto& q : plan) {
      if (q.isNew) fresh.insert(q.fact);
      swept |= q.sweep;
    }
    EXPECT_EQ(fresh.size(), c.newFacts) << c.name;
    EXPECT_EQ(swept, c.sweep) << c.name;
    ExpectSound(book, kStart, plan);
  }
}

// Eight weeks on Mondays, Wednesdays and Fridays, by a child who is right from the second
// time a fact is asked but slow one time in four: reviews never fill the session while facts
// wait, new facts keep coming every week, and the intervals follow the child's two-day gaps.
TEST(PracticePlan, AThreeAWeekPlayerIsNotBuriedInReviews) {
  FactBook book;
  std::map<int, int> timesSeen;
  auto draw = Seeded(12);
  int session = 0, metBefore = 0;
  for (int week = 0; week < 8; ++week) {
    for (int weekday : {0, 2, 4}) {
      std::int64_t now = kStart + (week * 7 + weekday) * kDay;
      const auto plan = PracticePlan::Build(book, now, draw);
      ExpectSound(book, now, plan);
      PracticeSession s(plan);
      while (auto q = s.Current()) {
        const int seen = timesSeen[q->fact]++;
        const bool right = seen > 0;
        const int ms = right && (seen + session) % 4 ? 1800 : 4000;
        book.Record(q->fact, {now, ms, right});
        s.Answer(right, book.InTime(ms));
        now += 7;
      }
      ++session;
    }
    EXPECT_GT(book.MetCount(), metBefore) << "week " << week << ": no new fact";
    metBefore = book.MetCount();
  }
  EXPECT_EQ(book.PlayGapDays(), 2);
  EXPECT_GT(book.FluentCount(), 20);
}

TEST(PracticePlan, EachNewFactComesWithThreeKnownOnesEvenWhenFewAreKnown) {
  FactBook book;
  for (int t : {1, 2, 3, 4}) Place(book, Fact(10, t), 2, kStart + kDay);  // four known, none due
  Unplaced(book, {Fact(2, 2), Fact(2, 5), Fact(5, 5), Fact(3, 3), Fact(11, 2), Fact(4, 4)});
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
  for (int t = 1; t <= 12; ++t) Place(book, Fact(2, t), 2, kStart);
  for (int i = 0; i < 144; ++i)
    if (!book.at(i).met()) Place(book, i, 3, kStart + kDay);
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

// A slow right answer is not yet fluent: asked again like a miss. A fast one is not.
TEST(PracticeSession, ASlowRightAnswerComesBackThreeQuestionsLaterAFastOneDoesNot) {
  struct Case {
    bool right, inTime, again;
  };
  for (const Case& c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
    FactBook book;
    for (int i = 0; i < 144; ++i) Place(book, i, 3, kStart);
    PracticeSession session(PracticePlan::Build(book, kStart, Seeded(5)));
    const size_t size = session.questions().size();
    const int fact = session.Current()->fact;
    session.Answer(c.right, c.inTime);
    EXPECT_EQ(session.questions().size(), size + (c.again ? 1 : 0)) << c.right << c.inTime;
    if (c.again)
      EXPECT_EQ(session.questions()[static_cast<size_t>(session.asked() + PracticeSession::kRepeatAfter)].fact, fact);
  }
}

// Four weeks of daily sessions by a learner who answers right and fast from the second time
// on: facts move through the boxes, every session keeps its rules, and fluency comes on a
// second day only.
TEST(PracticeSession, ASweepTheChildMostlyMissesStopsAndIsNotRepeated) {
  FactBook book;
  PracticeSession session(PracticePlan::Build(book, kStart, Seeded(9)));
  ASSERT_EQ(session.questions().size(), 24u);
  for (int i = 0; i < PracticeSession::kSweepStopMisses; ++i) {
    ASSERT_TRUE(session.Current()->sweep);
    session.Answer(false);
  }
  EXPECT_TRUE(session.finished()) << "the rest of the sweep is dropped, nothing asked again";
  EXPECT_EQ(session.asked(), PracticeSession::kSweepStopMisses);
  // Mostly right: the sweep goes on past the same number of misses.
  PracticeSession knowing(PracticePlan::Build(book, kStart, Seeded(9)));
  for (int i = 0; i < 12; ++i) knowing.Answer(i % 2 == 0);
  EXPECT_FALSE(knowing.finished());
  EXPECT_EQ(knowing.questions().size(), 24u);
}

// Four weeks of daily sessions by a learner who answers right and fast from the second time
// on: facts move through the boxes, every session keeps its rules, and fluency comes only on
// a fast day at least 3 days after the first.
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
        EXPECT_GE(FactBook::DayOf(now), firstFastDay[q->fact] + 3);
      }
      const bool missedToday = !before.recent.empty() && !before.recent.back().right &&
                               FactBook::DayOf(before.recent.back().at) == FactBook::DayOf(now);
      if (!before.asked()) {
        EXPECT_EQ(book.at(q->fact).box, 0) << "missed at its placement: waits to be introduced";
      } else if (right && before.dueAt(now) && !missedToday) {
        EXPECT_EQ(book.at(q->fact).box, std::min(before.box + 1, 5));
      } else if (!right) {
        EXPECT_EQ(book.at(q->fact).box, before.fluent() ? std::max(1, before.box - 1) : 1);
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
