/*
 * Checks how the fact book schedules multiplication facts and decides that one is fluent. Tests
 * feed answers to Record with made-up times, so days pass without waiting, and then read the
 * fact's box, due time and fluency. A right answer in time moves a due fact up and further away,
 * while a wrong or slow one brings it back to box 1. The last test sends a book through its JSON
 * form and back.
 */
#include <gtest/gtest.h>

#include "core/facts/FactBook.h"
#include "core/facts/FactBookJson.h"

using namespace brontix::facts;

namespace {

constexpr std::int64_t kDay = FactBook::kDay;
// Times are in seconds. Nine hours into a day leaves room for several answers before the date
// changes.
constexpr std::int64_t kStart = 20000 * kDay + 9 * 3600;  // a morning

// Only for factors from 1 to 12, since the empty result for anything else is dereferenced here.
int Fact(int m, int t) { return *FactBook::Index(m, t); }

}  // namespace

TEST(FactBook, RightAnswersClimbTheBoxesOnlyWhenDue) {
  FactBook book;
  const int f = Fact(6, 7);
  std::int64_t now = kStart;
  // Each answer on the day the fact falls due: 1, 2, 4, 8, 16 days, then it stays in box 5.
  const int expectBox[] = {1, 2, 3, 4, 5, 5};
  const int expectGap[] = {1, 2, 4, 8, 16, 16};
  for (int i = 0; i < 6; ++i) {
    book.Record(f, {now, 1500, true});
    EXPECT_EQ(book.at(f).box, expectBox[i]) << "answer " << i;
    EXPECT_EQ(book.at(f).due, now + expectGap[i] * kDay) << "answer " << i;
    // Moves to the exact due time, which already counts as due. The third answer, for example,
    // reaches box 3 and sets the next one 4 days on.
    now = book.at(f).due;
  }
  // Answered again before it is due: the box and the due date stay.
  const auto due = book.at(f).due;
  book.Record(f, {due - kDay, 1000, true});
  EXPECT_EQ(book.at(f).box, 5);
  EXPECT_EQ(book.at(f).due, due);
}

TEST(FactBook, WrongOrSlowGoesBackToBoxOneDueNow) {
  struct Case {
    const char* name;
    int ms;
    bool right;
    bool keepsFastDays;
  };
  // 3001 is just over the default time limit. Both cases lose the box, but only the wrong answer
  // also loses the fast days.
  for (const Case& c : {Case{"wrong", 1200, false, false}, Case{"slow", 3001, true, true}}) {
    FactBook book;
    const int f = Fact(3, 4);
    book.Record(f, {kStart, 1000, true});
    book.Record(f, {kStart + kDay, 1000, true});
    ASSERT_EQ(book.at(f).box, 2);
    ASSERT_TRUE(book.at(f).fluent());
    // The second answer, on day 1, led to box 2 and a 2-day gap, so day 3 is exactly when the fact
    // is due.
    const std::int64_t later = kStart + 3 * kDay;
    book.Record(f, {later, c.ms, c.right});
    EXPECT_EQ(book.at(f).box, 1) << c.name;
    EXPECT_EQ(book.at(f).due, later) << c.name;
    EXPECT_EQ(book.at(f).fluent(), c.keepsFastDays) << c.name;
  }
}

TEST(FactBook, RelearntTheSameDayIsDueTomorrowNotTwoDaysOn) {
  FactBook book;
  const int f = Fact(8, 7);
  book.Record(f, {kStart, 0, false});
  // Right again 40 seconds after the miss: the fact stays in box 1 and waits one day, where a
  // climb to box 2 would have made it two.
  book.Record(f, {kStart + 40, 2000, true});
  EXPECT_EQ(book.at(f).box, 1);
  EXPECT_EQ(book.at(f).due, kStart + 40 + kDay);
}

TEST(FactBook, FluentOnlyAfterTwoDifferentDays) {
  FactBook book;
  const int f = Fact(9, 9);
  auto first = book.Record(f, {kStart, 2000, true});
  EXPECT_TRUE(first.firstMeeting);
  EXPECT_FALSE(first.becameFluent);
  // Many fast answers on the same day are still one day.
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(book.Record(f, {kStart + i * 60, 900, true}).becameFluent);
  EXPECT_FALSE(book.at(f).fluent());
  // Next day, but slow: not a fluent day.
  EXPECT_FALSE(book.Record(f, {kStart + kDay, 3500, true}).becameFluent);
  // The fast days need not be next to each other. Day 0 and day 2 count, and the slow answer
  // between them neither adds a day nor clears one.
  auto fluent = book.Record(f, {kStart + 2 * kDay, 2999, true});
  EXPECT_TRUE(fluent.becameFluent);
  EXPECT_EQ(book.FluentCount(), 1);
  // The flag reports the change, not the state, so it is true once and not on later fast answers.
  EXPECT_FALSE(book.Record(f, {kStart + 3 * kDay, 2999, true}).becameFluent) << "already fluent";
}

TEST(FactBook, FluencyTimeIsThePlayersOwnAndZeroMeansNoLimit) {
  FactBook book;
  book.fluencyMs = 5000;
  // The limit itself is still in time; one millisecond more is not.
  EXPECT_TRUE(book.InTime(5000));
  EXPECT_FALSE(book.InTime(5001));
  book.fluencyMs = 0;
  EXPECT_TRUE(book.InTime(60000));
  // Zero and the range from 2 to 10 are allowed, so 1 is refused although it lies between accepted
  // values.
  for (int s : {0, 2, 10}) EXPECT_TRUE(FactBook::ValidFluencySeconds(s)) << s;
  for (int s : {-1, 1, 11}) EXPECT_FALSE(FactBook::ValidFluencySeconds(s)) << s;
}

TEST(FactBook, IndexCoversTheGridAndNothingElse) {
  EXPECT_EQ(FactBook::Index(1, 1), 0);
  EXPECT_EQ(FactBook::Index(12, 12), 143);
  // The order of the factors is kept, so 7x3 and 3x7 are separate facts among the 144.
  EXPECT_EQ(FactBook::M(*FactBook::Index(7, 3)), 7);
  EXPECT_EQ(FactBook::T(*FactBook::Index(7, 3)), 3);
  for (auto [m, t] : {std::pair{0, 1}, {1, 0}, {13, 1}, {1, 13}}) EXPECT_FALSE(FactBook::Index(m, t));
}

TEST(FactBookJson, RoundTripsAndRefusesBadText) {
  FactBook book;
  book.fluencyMs = 7000;
  book.Record(Fact(6, 7), {kStart, 1000, true});
  book.Record(Fact(6, 7), {kStart + kDay, 1000, true});
  book.Record(Fact(2, 2), {kStart, 800, false});
  auto back = FactBookJson::Read(FactBookJson::Write(book));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fluencyMs, 7000);
  // Fluency needs two different days, so this holds only if the fast days were written as well as
  // the box.
  EXPECT_TRUE(back->at(Fact(6, 7)).fluent());
  EXPECT_EQ(back->at(Fact(6, 7)).box, 2);
  EXPECT_EQ(back->at(Fact(2, 2)).recent.size(), 1u);
  EXPECT_FALSE(back->at(Fact(2, 2)).recent[0].right);
  // In turn: no text, the wrong kind of JSON, a factor above 12, a box above 5 and a fluency time
  // of 1 second, which is not allowed.
  for (const char* bad : {"", "[]", "{\"facts\":[{\"m\":13,\"t\":1,\"box\":0,\"due\":0}]}",
                          "{\"facts\":[{\"m\":1,\"t\":1,\"box\":6,\"due\":0}]}", "{\"fluency\":1,\"facts\":[]}"})
    EXPECT_FALSE(FactBookJson::Read(bad)) << bad;
}
