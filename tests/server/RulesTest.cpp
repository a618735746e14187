// The server's own rules, without a process: the level curve, the word filter, ids.
#include <gtest/gtest.h>

#include <set>

#include "server/GuessThrottle.h"
#include "server/IdGenerator.h"
#include "server/Levelling.h"
#include "server/WordFilter.h"

namespace brontix::server {
namespace {

// Negative totals count as level 1, and totals beyond the last threshold stay at 144. The second
// level begins at exactly 50 points, so 49 is still level 1.
TEST(Levelling, StartsAtOneAndEndsAt144) {
  EXPECT_EQ(Levelling::LevelFor(0), 1);
  EXPECT_EQ(Levelling::LevelFor(-500), 1);
  EXPECT_EQ(Levelling::LevelFor(49), 1);
  EXPECT_EQ(Levelling::LevelFor(50), 2);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144) - 1), 143);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144)), 144);
  EXPECT_EQ(Levelling::LevelFor(INT64_MAX), 144);
}

// Checks both sides of each threshold: PointsFor(level) gives that level and one point less gives
// the level below. Level 1 has none below it, so it skips the second half.
TEST(Levelling, EveryLevelIsReachedInOrder) {
  for (int level = 1; level <= Levelling::kMaxLevel; ++level) {
    const auto at = Levelling::PointsFor(level);
    EXPECT_EQ(Levelling::LevelFor(at), level);
    if (level > 1) {
      EXPECT_GT(at, Levelling::PointsFor(level - 1));
      EXPECT_EQ(Levelling::LevelFor(at - 1), level - 1);
    }
  }
}

TEST(WordFilter, MatchesAnywhereIgnoringCase) {
  // Two entries remain of four lines: the # line and the blank one are dropped, and "other" loses
  // its spaces and carriage return. The case "comment" below confirms that the # line did not
  // become an entry, and "BAD WORD" that a space breaks a match.
  const WordFilter f("# comment\n\nbadword\n  other \r\n");
  EXPECT_EQ(f.Size(), 2u);
  struct Case {
    const char* text;
    bool blocked;
  } cases[] = {{"BADWORD", true}, {"xxBaDwOrDxx", true}, {"OTHER", true}, {"BAD WORD", false},
               {"", false},        {"comment", false},   {"GOODREX", false}};
  for (const auto& c : cases) EXPECT_EQ(f.IsBlocked(c.text), c.blocked) << c.text;
}

TEST(WordFilter, BuiltinListIsLoadedAndSparesOrdinaryNames) {
  const WordFilter f = WordFilter::Builtin();
  EXPECT_GT(f.Size(), 10u);
  EXPECT_TRUE(f.IsBlocked("SHITREX"));
  // Matching works anywhere in a text, so a short entry added to the list could start blocking
  // names that merely contain it; these guard against that.
  for (const char* name : {"CLASSIC", "SCRAPPY", "PRICKLY", "TORPEDO", "SUSSEX", "ALEX", "DINO DASH"})
    EXPECT_FALSE(f.IsBlocked(name)) << name;
}

TEST(WordFilter, SeesThroughLettersWrittenAsDigitsSymbolsOrFullWidth) {
  const WordFilter f = WordFilter::Builtin();
  for (const char* text : {"5H1T", "SH!T", "$HIT", "B1TCH", "P0RN", "Sh1t level", "FUCK",
                           "\xEF\xBC\xB3\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xB4",   // full-width SHIT
                           "\xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x83\xEF\xBD\x8B"})  // full-width fuck
    EXPECT_TRUE(f.IsBlocked(text)) << text;
  // The other side of reading digits as letters: numbers, sums and percentages in ordinary names
  // must still pass.
  for (const char* text : {"ROOM 101", "TABLES 3 TO 7", "CLASS 5", "5 SUMS", "3 X 7 = 21", "ALEX", "100% DINO",
                           "\xEF\xBC\xA1\xEF\xBC\xAC\xEF\xBC\xA5\xEF\xBC\xB8"})  // full-width ALEX
    EXPECT_FALSE(f.IsBlocked(text)) << text;
}

TEST(GuessThrottle, BlocksAtTheLimitUntilTheMinuteIsOver) {
  std::int64_t now = 1000;
  // The throttle asks this lambda for the time, so changing now moves its clock without any
  // waiting.
  GuessThrottle t(3, [&] { return now; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(t.Blocked("10.0.0.1")) << i;
    t.Failed("10.0.0.1");
  }
  EXPECT_TRUE(t.Blocked("10.0.0.1"));
  EXPECT_FALSE(t.Blocked("10.0.0.2"));  // per address
  // The failures happened at 1000, so the block holds through 1000 + kWindowSeconds - 1 and ends
  // one second later.
  now += GuessThrottle::kWindowSeconds - 1;
  EXPECT_TRUE(t.Blocked("10.0.0.1"));
  now += 1;
  EXPECT_FALSE(t.Blocked("10.0.0.1"));
  t.Failed("10.0.0.1");  // a new minute starts from one
  EXPECT_FALSE(t.Blocked("10.0.0.1"));
}

TEST(GuessThrottle, ZeroIsOffAndTheTableStaysBounded) {
  std::int64_t now = 0;
  GuessThrottle off(0, [&] { return now; });
  for (int i = 0; i < 100; ++i) off.Failed("a");
  EXPECT_FALSE(off.Blocked("a"));
  EXPECT_EQ(off.Tracked(), 0u);

  // The third argument caps the table at 100 addresses. A thousand different ones are fed in while
  // the clock moves one second for every ten, so room must be made again and again.
  GuessThrottle t(2, [&] { return now; }, 100);
  for (int i = 0; i < 1000; ++i) {
    t.Failed("10.1." + std::to_string(i));
    ASSERT_LE(t.Tracked(), 100u);
    if (i % 10 == 0) ++now;
  }
  // The newest addresses are still counted.
  t.Failed("10.1.999");
  // This address failed once in the loop and once just now, which reaches the limit of 2. Had its
  // entry been dropped, the count would be 1 and it would not be blocked.
  EXPECT_TRUE(t.Blocked("10.1.999"));
}

TEST(IdGenerator, EightUpperCaseLettersAndNeverTheOfficialId) {
  IdGenerator ids;
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = ids.Next();
    ASSERT_EQ(id.size(), 8u);
    for (char c : id) ASSERT_TRUE(c >= 'A' && c <= 'Z') << id;
    ASSERT_NE(id, IdGenerator::kOfficialCreatorId);
    seen.insert(id);
  }
  // 2000 ids form about two million pairs among some 209 billion possible ids, so an honest repeat
  // has odds of roughly one in 100,000.
  EXPECT_EQ(seen.size(), 2000u);  // 26^8 ids: a repeat here means a broken source
}

}  // namespace
}  // namespace brontix::server
