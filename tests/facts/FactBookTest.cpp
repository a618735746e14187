/*
 * Plays made-up answers into a fresh fact book and reads back the box, due date, fast days and
 * fluency that follow. Times are passed in with each answer, so days go by without a clock. A test
 * reaches its starting state either through Record or by setting a fact's fields by hand before
 * the answer that matters. A fast first answer places a fact straight away, so tests about
 * learning start with Unplaced; longer intervals depend on how often the child plays, so tests
 * about those first lay down a history of play days.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/facts/FactBook.h"
#include "core/facts/FactBookJson.h"

using namespace brontix::facts;

namespace {

constexpr std::int64_t kDay = FactBook::kDay;
// Nine hours into the day, so offsets of seconds or minutes either way stay on the same day.
constexpr std::int64_t kStart = 20000 * kDay + 9 * 3600;  // a morning

// Dereferences the result unchecked, so both numbers must be from 1 to 12.
int Fact(int m, int t) { return *FactBook::Index(m, t); }

}  // namespace

// A child who played every day for the days before from: the book's sense of pace is daily.
void PlayedDaily(FactBook& book, std::int64_t from, int days) {
  // A square is its own reverse, so these fast answers place no second fact that a test might look
  // at.
  const int filler = Fact(12, 12);
  // Runs from the oldest day to the day before `from`; `from` itself gets no answer.
  for (int d = days; d >= 1; --d) book.Record(filler, {from - d * kDay, 1000, true});
}

// Leaves a fact asked once and not known: a new fact, waiting for its introduction.
void Unplaced(FactBook& book, int f, std::int64_t at) { book.Record(f, {at, 0, false}); }

// Each round answers exactly at the due time, then moves the clock to the new due time. From box 1
// a right answer leads to box 2 and 2 days, then box 3 and 4 days, until box 5 repeats its 16.
TEST(FactBook, RightAnswersClimbTheBoxesOnlyWhenDue) {
  FactBook book;
  const int f = Fact(6, 7);
  std::int64_t now = kStart;
  PlayedDaily(book, now, 8);
  // Without this earlier miss the first fast answer would place the fact higher up instead of
  // starting it in box 1.
  Unplaced(book, f, now - kDay);
  // Each answer on the day the fact falls due: 1, 2, 4, 8, 16 days, then it stays in box 5.
  const int expectBox[] = {1, 2, 3, 4, 5, 5};
  // Days from each answer to the next due date, unwidened because the filler fact keeps the play
  // daily.
  const int expectGap[] = {1, 2, 4, 8, 16, 16};
  for (int i = 0; i < 6; ++i) {
    book.Record(f, {now, 1500, true});
    EXPECT_EQ(book.at(f).box, expectBox[i]) << "answer " << i;
    EXPECT_EQ(book.at(f).due, now + expectGap[i] * kDay) << "answer " << i;
    // The child keeps playing daily in between.
    for (std::int64_t d = now + kDay; d < book.at(f).due; d += kDay) book.Record(Fact(12, 12), {d, 1000, true});
    // Read only after the filler answers, which must leave this fact's due date alone.
    now = book.at(f).due;
  }
  // Answered again before it is due: the box and the due date stay.
  const auto due = book.at(f).due;
  // A day early, and fast and right, so only the timing can be what holds the box.
  book.Record(f, {due - kDay, 1000, true});
  EXPECT_EQ(book.at(f).box, 5);
  EXPECT_EQ(book.at(f).due, due);
}

// A fast right answer counts as knowing the fact already and skips the lower boxes; a slow or
// wrong one leaves it in box 0 to be introduced.
TEST(FactBook, TheFirstAnswerPlacesTheFact) {
  struct Case {
    const char* name;
    int ms;
    bool right;
    int box;
    Standing standing;
  };
  for (const Case& c : {Case{"fast and right", 2000, true, FactBook::kPlacedBox, Standing::RightButSlow},
                        Case{"slow", 3500, true, 0, Standing::RightButSlow},
                        Case{"wrong", 1500, false, 0, Standing::NeedsPractice}}) {
    FactBook book;
    const int f = Fact(7, 8), back = Fact(8, 7);
    const auto out = book.Record(f, {kStart, c.ms, c.right});
    EXPECT_TRUE(out.firstMeeting) << c.name;
    EXPECT_EQ(out.placed, c.box > 0) << c.name;
    EXPECT_EQ(book.at(f).box, c.box) << c.name;
    EXPECT_TRUE(book.at(f).asked()) << c.name;
    EXPECT_EQ(book.at(f).standing(), c.standing) << c.name;
    // Even a placed fact has just one fast day, and fluency takes two.
    EXPECT_FALSE(book.at(f).fluent()) << c.name;
    if (c.box > 0) {
      // Three days is the shortest gap between two fast days that gives fluency.
      EXPECT_EQ(book.at(f).due, kStart + 3 * kDay) << c.name << ": due when a second fast day can make it fluent";
      // The reverse is placed beside it, unanswered: it shows nothing until asked.
      EXPECT_EQ(book.at(back).box, FactBook::kPlacedBox) << c.name;
      EXPECT_EQ(book.at(back).standing(), Standing::NotMet) << c.name;
    } else {
      EXPECT_FALSE(book.at(back).asked()) << c.name;
      // Its next answer is its introduction: into box 1, as any new fact.
      book.Record(f, {kStart + 60, 1500, true});
      // This holds for the wrong case too: a miss 60 seconds earlier does not keep a new fact out
      // of box 1.
      EXPECT_EQ(book.at(f).box, 1) << c.name;
    }
  }
}

// Evidence is counted for each table separately, and the table's number may stand on either side
// of the fact.
TEST(FactBook, TwoFastFactsOfARuleTablePlaceTheRestOfIt) {
  FactBook book;
  book.Record(Fact(1, 1), {kStart, 1000, true});
  EXPECT_FALSE(book.at(Fact(1, 7)).asked()) << "one is not yet the rule";
  // This also places 3 x 10, but a fact and its reverse count as one piece of evidence, so the
  // rest of the 10 table must stay unasked.
  book.Record(Fact(10, 3), {kStart + 20, 1000, true});
  EXPECT_FALSE(book.at(Fact(10, 7)).asked()) << "the 10 table has one so far";
  EXPECT_FALSE(book.at(Fact(1, 7)).asked()) << "the 1 table still has one";
  // The second fast fact for the 1 table, after 1 x 1, with the 1 on the right this time.
  book.Record(Fact(5, 1), {kStart + 30, 1000, true});
  for (int t = 1; t <= 12; ++t) {
    EXPECT_EQ(book.at(Fact(1, t)).box, FactBook::kPlacedBox) << "1 x " << t;
    EXPECT_EQ(book.at(Fact(t, 1)).box, FactBook::kPlacedBox) << t << " x 1";
  }
  EXPECT_FALSE(book.at(Fact(7, 10)).asked());
  // The 11 table's rule holds up to 11 x 9: 11 x 12 is a fact like any other.
  book.Record(Fact(11, 3), {kStart + 40, 1000, true});
  // With 11 x 3 this makes two for the 11 table, again from opposite sides.
  book.Record(Fact(4, 11), {kStart + 50, 1000, true});
  for (int t = 2; t <= 9; ++t) EXPECT_EQ(book.at(Fact(11, t)).box, FactBook::kPlacedBox) << "11 x " << t;
  EXPECT_FALSE(book.at(Fact(11, 12)).asked());
  EXPECT_FALSE(book.at(Fact(12, 11)).asked());
  // A slow one is no evidence of the rule.
  FactBook slow;
  // Three slow answers and one fast one leave the 10 table with a single piece of evidence, so 10
  // x 9 is not placed.
  for (int t : {2, 3, 4}) slow.Record(Fact(10, t), {kStart + t, 4000, true});
  slow.Record(Fact(10, 5), {kStart + 9, 1000, true});
  EXPECT_FALSE(slow.at(Fact(10, 9)).asked());
}

// The gap is counted between days with a fast answer: a second one on day +2 is too soon, on day
// +3 it is enough.
TEST(FactBook, FluentNeedsTwoFastDaysAtLeastThreeDaysApart) {
  struct Case {
    int secondDay;
    bool fluent;
  };
  for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
    FactBook book;
    const int f = Fact(9, 9);
    // Uses up the first meeting, so the fast answers that follow are ordinary ones.
    Unplaced(book, f, kStart - 60);
    // Many fast answers on the same day are still one day.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(book.Record(f, {kStart + i * 60, 900, true}).becameFluent);
    // 2999 ms is just inside a new book's limit; the next test uses 3001 ms as just outside it.
    const auto out = book.Record(f, {kStart + c.secondDay * kDay, 2999, true});
    EXPECT_EQ(out.becameFluent, c.fluent) << "second day +" << c.secondDay;
    EXPECT_EQ(book.at(f).fluent(), c.fluent) << "second day +" << c.secondDay;
  }
  // The days between do not count when they are slow.
  FactBook book;
  const int f = Fact(9, 9);
  Unplaced(book, f, kStart - 60);
  book.Record(f, {kStart, 900, true});
  // The slow answer adds no fast day but must not wipe the one from day 0, or the answer on day 4
  // would have nothing to pair with.
  book.Record(f, {kStart + 3 * kDay, 3500, true});
  EXPECT_FALSE(book.at(f).fluent()) << "slow on the third day";
  EXPECT_TRUE(book.Record(f, {kStart + 4 * kDay, 2000, true}).becameFluent);
}

// From box 4 a fluent fact drops to 3, while one still being learnt goes back to 1. Either way it
// is due again at once, at the very time of the answer.
TEST(FactBook, ASlowAnswerOrAMissTakesFluencyAwayOneBoxDown) {
  struct Case {
    const char* name;
    int ms;
    bool right;
    bool wasFluent;
    int box;              // after the answer
    bool keepsFastDays;  // a slow answer on a fact not yet fluent keeps its one fast day
  };
  for (const Case& c : {Case{"fluent, wrong", 1200, false, true, 3, false},
                        Case{"fluent, slow", 3001, true, true, 3, false},
                        Case{"learning, wrong", 1200, false, false, 1, false},
                        Case{"learning, slow", 3001, true, false, 1, true}}) {
    FactBook book;
    const int f = Fact(3, 4);
    // Set by hand so that the cases differ only in their fast days. Days 9 and 5 back are 4 apart,
    // enough for fluency; day 5 alone is not.
    book.at(f).box = 4;
    book.at(f).due = kStart + 3 * kDay;
    book.at(f).recent.push_back({kStart - 5 * kDay, 1000, true});
    book.at(f).fastDays = c.wasFluent ? std::vector<std::int64_t>{FactBook::DayOf(kStart) - 9, FactBook::DayOf(kStart) - 5}
                                      : std::vector<std::int64_t>{FactBook::DayOf(kStart) - 5};
    ASSERT_EQ(book.at(f).fluent(), c.wasFluent);
    const std::int64_t later = kStart + 3 * kDay;
    book.Record(f, {later, c.ms, c.right});
    EXPECT_EQ(book.at(f).box, c.box) << c.name;
    EXPECT_EQ(book.at(f).due, later) << c.name;
    EXPECT_FALSE(book.at(f).fluent()) << c.name;
    // A fluent fact loses its fast days on any slip and must earn both again. A fact still being
    // learnt loses its one only when wrong.
    EXPECT_EQ(!book.at(f).fastDays.empty(), c.keepsFastDays) << c.name;
  }
}

// A miss ten minutes ago keeps the fact in box 1, due tomorrow. With the miss a day ago the same
// answer climbs to box 2, due in 2 days.
TEST(FactBook, AMissTodayHoldsTheFactAMissYesterdayDoesNot) {
  struct Case {
    const char* name;
    std::int64_t missAt;
    int box;
    std::int64_t dueIn;
  };
  const std::int64_t now = kStart + 10 * kDay;
  for (const Case& c : {Case{"missed earlier today", now - 600, 1, kDay},
                        Case{"missed yesterday", now - kDay, 2, 2 * kDay}}) {
    FactBook book;
    // Keeps the pace daily, so the expected gaps are plain 1 and 2 days.
    PlayedDaily(book, now, 9);
    const int f = Fact(8, 7);
    Unplaced(book, f, now - 5 * kDay);
    // The second miss is the fact's introduction, which puts it in box 1 even though the answer is
    // wrong.
    book.Record(f, {c.missAt, 0, false});
    ASSERT_EQ(book.at(f).box, 1);
    book.Record(f, {now, 2000, true});
    EXPECT_EQ(book.at(f).box, c.box) << c.name;
    EXPECT_EQ(book.at(f).due, now + c.dueIn) << c.name;
  }
}

// A fluent fact slipped and put right the same day needs no answer tomorrow: it comes back on
// the day a fast answer can make it fluent again. A fact still being learnt is relearnt.
TEST(FactBook, AFluentFactPutRightTheSameDayComesBackWhenItCanBeFluentAgain) {
  struct Case {
    const char* name;
    bool wasFluent;
    int slipMs;
    bool slipRight;
    int box;  // after the slip and the fast answer
    std::int64_t dueIn;
  };
  const std::int64_t now = kStart + 10 * kDay;
  // The fluent fact slips from box 5 to 4, and the fast answer neither lifts it nor sets box 4's
  // usual 8 days: it is due in 3. The learning fact falls from 2 to 1 and waits a day.
  for (const Case& c : {Case{"fluent, missed", true, 1200, false, 4, 3 * kDay},
                        Case{"fluent, slow", true, 3500, true, 4, 3 * kDay},
                        Case{"learning, missed", false, 1200, false, 1, kDay}}) {
    FactBook book;
    PlayedDaily(book, now, 9);
    const int f = Fact(7, 8);
    book.at(f).box = c.wasFluent ? 5 : 2;
    book.at(f).due = now;
    book.at(f).recent.push_back({now - 2 * kDay, 1000, true});
    book.at(f).fastDays = c.wasFluent ? std::vector<std::int64_t>{FactBook::DayOf(now) - 9, FactBook::DayOf(now) - 2}
                                      : std::vector<std::int64_t>{FactBook::DayOf(now) - 2};
    ASSERT_EQ(book.at(f).fluent(), c.wasFluent) << c.name;
    book.Record(f, {now - 600, c.slipMs, c.slipRight});
    book.Record(f, {now, 1500, true});
    EXPECT_EQ(book.at(f).box, c.box) << c.name;
    EXPECT_EQ(book.at(f).due, now + c.dueIn) << c.name;
    EXPECT_FALSE(book.at(f).fluent()) << c.name;
  }
  // Fluent again on that day, and not before.
  FactBook book;
  const int f = Fact(7, 8);
  book.at(f).box = 5;
  book.at(f).due = now;
  book.at(f).recent.push_back({now - 2 * kDay, 1000, true});
  book.at(f).fastDays = {FactBook::DayOf(now) - 9, FactBook::DayOf(now) - 2};
  // The slip must clear the old fast days; if they stayed, 9 and 2 days back would still make the
  // fact fluent.
  book.Record(f, {now - 600, 1200, false});
  book.Record(f, {now, 1500, true});
  // The fast answer at `now` is the first new fast day, so day +2 falls one short and day +3
  // completes the pair. The early answer in between must not restart the count.
  EXPECT_FALSE(book.Record(f, {now + 2 * kDay, 1500, true}).becameFluent);
  EXPECT_TRUE(book.Record(f, {now + 3 * kDay, 1500, true}).becameFluent);
}

TEST(FactBook, AFluentFactUnansweredForThirtyDaysNeedsACheck) {
  FactBook book;
  const int f = Fact(6, 8);
  Unplaced(book, f, kStart - kDay);
  book.Record(f, {kStart, 1000, true});
  // Four days after the first fast day, so this answer makes the fact fluent and starts the thirty
  // days.
  book.Record(f, {kStart + 4 * kDay, 1000, true});
  ASSERT_TRUE(book.at(f).fluent());
  const std::int64_t last = kStart + 4 * kDay;
  // The limit is inclusive: 29 days without an answer pass, the 30th asks for a check.
  EXPECT_FALSE(book.at(f).needsCheck(last + 29 * kDay));
  EXPECT_TRUE(book.at(f).needsCheck(last + 30 * kDay));
  book.Record(f, {last + 31 * kDay, 1000, true});
  EXPECT_FALSE(book.at(f).needsCheck(last + 31 * kDay)) << "answered again";
  EXPECT_FALSE(FactBook().at(f).needsCheck(last + 60 * kDay)) << "never fluent";
}

// The pace comes from the gaps between play days, whichever fact was answered. Three a week has
// gaps of 2, 2, 3, 2, 2 and 3 days: the mean is about 2.3, yet the expected pace is 2, so the odd
// weekend does not stretch it.
TEST(FactBook, IntervalsWidenWithTheDaysTheChildActuallyPlays) {
  struct Case {
    const char* name;
    std::vector<int> playDays;
    double gap;
  };
  // Weekly play has gaps of 7 days, which are cut to kMaxWiden.
  for (const Case& c : {Case{"daily", {0, 1, 2, 3, 4, 5}, 1}, Case{"three a week", {0, 2, 4, 7, 9, 11, 14}, 2},
                        Case{"once a week", {0, 7, 14, 21}, FactBook::kMaxWiden}}) {
    FactBook book;
    for (int d : c.playDays) book.Record(Fact(12, 11), {kStart + d * kDay, 1000, true});
    EXPECT_EQ(book.PlayGapDays(), c.gap) << c.name;
    // Facts met lately are not widened: a longer gap loses them.
    EXPECT_EQ(book.IntervalDays(1), 1) << c.name;
    EXPECT_EQ(book.IntervalDays(2), 2) << c.name;
    // Widening begins at box 3: its 4 days stay 4 for daily play and become 8 for a pace of 2,
    // unless kMaxIntervalDays is lower.
    EXPECT_EQ(book.IntervalDays(3), std::min<double>(4 * c.gap, FactBook::kMaxIntervalDays)) << c.name;
    EXPECT_LE(book.IntervalDays(5), FactBook::kMaxIntervalDays) << c.name;
    EXPECT_GE(book.IntervalDays(5), 16) << c.name;
  }
}

TEST(FactBook, AThreeAWeekPlayerMeetsAFactJustLearntAgainOnTheNextPlayDay) {
  FactBook book;
  for (int d : {0, 2, 4, 7, 9, 11}) book.Record(Fact(12, 11), {kStart + d * kDay, 1000, true});
  ASSERT_EQ(book.PlayGapDays(), 2);
  const int f = Fact(7, 8);
  Unplaced(book, f, kStart + 11 * kDay);
  // Day 0 counts as a Monday, so the history ends on Friday, day 11, and this is the next play
  // day.
  const std::int64_t monday = kStart + 14 * kDay;
  book.Record(f, {monday, 1000, true});              // box 1
  book.Record(f, {monday + 2 * kDay, 1000, true});  // Wednesday: box 2
  EXPECT_EQ(book.at(f).box, 2);
  // Box 2 keeps its plain 2 days. Widened by the pace of 2 it would be 4, and Friday's play would
  // miss the fact.
  EXPECT_TRUE(book.at(f).dueAt(monday + 4 * kDay)) << "due Friday, not skipped to Saturday";
}

// All the times are within the limit, so only their trend differs. 1000, 1800, 2600 halves the 4
// days to 2; steady or quickening times leave them whole.
TEST(FactBook, AFactGettingSlowerComesBackSooner) {
  struct Case {
    std::vector<int> ms;
    std::int64_t dueIn;
  };
  // Box 3 is 4 days away; a slowing fact half that.
  for (const Case& c : {Case{{2000, 2000, 2000}, 4 * kDay}, Case{{1000, 1800, 2600}, 2 * kDay},
                        Case{{2600, 1800, 1000}, 4 * kDay}}) {
    FactBook book;
    const int f = Fact(7, 7);
    PlayedDaily(book, kStart, 6);
    Unplaced(book, f, kStart - 3 * kDay);
    // Set after Unplaced, because a miss empties the fast days. With the answer two days before
    // kStart it makes a pair 8 days apart.
    book.at(f).fastDays = {FactBook::DayOf(kStart) - 10};  // fluent all along
    book.Record(f, {kStart - 2 * kDay, c.ms[0], true});  // box 1, due the next day
    book.Record(f, {kStart - kDay, c.ms[1], true});      // box 2, due in 2 days
    // Box 2 would be due a day later, and an early answer does not climb, so the date is pulled
    // forward to let the third answer reach box 3.
    book.at(f).due = kStart;
    book.Record(f, {kStart, c.ms[2], true});
    EXPECT_EQ(book.at(f).box, 3) << c.ms[2];
    EXPECT_EQ(book.at(f).due - kStart, c.dueIn) << c.ms[2];
  }
}

TEST(FactBook, FluencyTimeIsThePlayersOwnAndZeroMeansNoLimit) {
  FactBook book;
  book.fluencyMs = 5000;
  // The limit itself still counts as in time.
  EXPECT_TRUE(book.InTime(5000));
  EXPECT_FALSE(book.InTime(5001));
  book.fluencyMs = 0;
  EXPECT_TRUE(book.InTime(60000));
  // Given in seconds, while fluencyMs is in milliseconds. Zero is allowed as no limit, but 1 is
  // refused as too short.
  for (int s : {0, 2, 10}) EXPECT_TRUE(FactBook::ValidFluencySeconds(s)) << s;
  for (int s : {-1, 1, 11}) EXPECT_FALSE(FactBook::ValidFluencySeconds(s)) << s;
}

TEST(FactBook, IndexCoversTheGridAndNothingElse) {
  EXPECT_EQ(FactBook::Index(1, 1), 0);
  // 12 x 12 gives 144 facts, numbered 0 to 143.
  EXPECT_EQ(FactBook::Index(12, 12), 143);
  EXPECT_EQ(FactBook::M(*FactBook::Index(7, 3)), 7);
  EXPECT_EQ(FactBook::T(*FactBook::Index(7, 3)), 3);
  // One step outside the grid on each side of each number; the result must be empty, not wrapped
  // to another fact.
  for (auto [m, t] : {std::pair{0, 1}, {1, 0}, {13, 1}, {1, 13}}) EXPECT_FALSE(FactBook::Index(m, t));
}

TEST(FactBookJson, RoundTripsAndRefusesBadText) {
  FactBook book;
  book.fluencyMs = 7000;
  book.Record(Fact(6, 7), {kStart, 1000, true});
  // The first answer places the fact, due in 3 days. This one comes after that and 4 days after
  // the first fast day, so it both climbs to box 4 and makes the fact fluent.
  book.Record(Fact(6, 7), {kStart + 4 * kDay, 1000, true});
  book.Record(Fact(2, 2), {kStart, 800, false});
  auto back = FactBookJson::Read(FactBookJson::Write(book));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fluencyMs, 7000);
  // Fluency rests on the fast days, so this shows they survive the trip as well as the box.
  EXPECT_TRUE(back->at(Fact(6, 7)).fluent());
  EXPECT_EQ(back->at(Fact(6, 7)).box, 4);
  EXPECT_EQ(back->at(Fact(2, 2)).recent.size(), 1u);
  EXPECT_FALSE(back->at(Fact(2, 2)).recent[0].right);
  // In turn: no text, an array instead of an object, a number past 12, a box above the top one of
  // 5, and a fluency time that is not allowed.
  for (const char* bad : {"", "[]", "{\"facts\":[{\"m\":13,\"t\":1,\"box\":0,\"due\":0}]}",
                          "{\"facts\":[{\"m\":1,\"t\":1,\"box\":6,\"due\":0}]}", "{\"fluency\":1,\"facts\":[]}"})
    EXPECT_FALSE(FactBookJson::Read(bad)) << bad;
}
