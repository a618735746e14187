// The server's own rules, without a process: the level curve, the word filter, ids.
#include <gtest/gtest.h>

#include <set>

#include "server/AddressKey.h"
#include "server/Cidr.h"
#include "server/GuessLimits.h"
#include "server/WindowCounter.h"
#include "server/ResultGuard.h"
#include "server/SqlClassStore.h"
#include "server/SqliteDatabase.h"
#include "server/IdGenerator.h"
#include "server/Levelling.h"
#include "server/WordFilter.h"

namespace brontix::server {
namespace {

// Level 2 begins at exactly 50 points: 49 is still level 1. Scores outside the curve are held to
// its ends, so a negative one gives 1 and the largest integer gives 144.
TEST(Levelling, StartsAtOneAndEndsAt144) {
  EXPECT_EQ(Levelling::LevelFor(0), 1);
  EXPECT_EQ(Levelling::LevelFor(-500), 1);
  EXPECT_EQ(Levelling::LevelFor(49), 1);
  EXPECT_EQ(Levelling::LevelFor(50), 2);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144) - 1), 143);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144)), 144);
  EXPECT_EQ(Levelling::LevelFor(INT64_MAX), 144);
}

// PointsFor gives the first score of a level and LevelFor must invert it. For level 2 that is 50:
// LevelFor(50) is 2 and LevelFor(49) is 1. Thresholds must rise strictly, or a level could never
// be reached.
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
  // The list has one word a line. The # line and the blank one do not count, and the spaces and
  // carriage return around "other" are trimmed, which leaves two words. A space inside the text
  // does break a match, as BAD WORD shows.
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
  // Without this an empty list would pass all the checks on ordinary names below.
  EXPECT_GT(f.Size(), 10u);
  EXPECT_TRUE(f.IsBlocked("SHITREX"));
  // Words match anywhere in a name, so a short entry can catch harmless ones: "ass" is inside
  // CLASSIC and "sex" inside SUSSEX. Try new entries against names like these.
  for (const char* name : {"CLASSIC", "SCRAPPY", "PRICKLY", "TORPEDO", "SUSSEX", "ALEX", "DINO DASH"})
    EXPECT_FALSE(f.IsBlocked(name)) << name;
}

TEST(WordFilter, SeesThroughLettersWrittenAsDigitsSymbolsOrFullWidth) {
  const WordFilter f = WordFilter::Builtin();
  // Look-alikes are read as the letters they stand for: 5 and $ as S, 1 and ! as I, 0 as O.
  // Full-width letters count as their plain forms.
  for (const char* text : {"5H1T", "SH!T", "$HIT", "B1TCH", "P0RN", "Sh1t level", "FUCK",
                           "\xEF\xBC\xB3\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xB4",   // full-width SHIT
                           "\xEF\xBD\x86\xEF\xBD\x95\xEF\xBD\x83\xEF\xBD\x8B"})  // full-width fuck
    EXPECT_TRUE(f.IsBlocked(text)) << text;
  // Ordinary level names hold digits and symbols too, and reading those as letters must not turn
  // them into blocked words.
  for (const char* text : {"ROOM 101", "TABLES 3 TO 7", "CLASS 5", "5 SUMS", "3 X 7 = 21", "ALEX", "100% DINO",
                           "\xEF\xBC\xA1\xEF\xBC\xAC\xEF\xBC\xA5\xEF\xBC\xB8"})  // full-width ALEX
    EXPECT_FALSE(f.IsBlocked(text)) << text;
}

TEST(WindowCounter, BlocksAtTheLimitUntilTheMinuteIsOver) {
  // The counter reads its time through the lambda, so changing this variable moves its clock and
  // the test never sleeps.
  std::int64_t now = 1000;
  WindowCounter t(3, 60, [&] { return now; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(t.Blocked("10.0.0.1")) << i;
    t.Count("10.0.0.1");
  }
  EXPECT_TRUE(t.Blocked("10.0.0.1"));
  EXPECT_FALSE(t.Blocked("10.0.0.2"));  // per address
  // The window opened at 1000 and lasts 60 seconds: at 1059 one second is left, and at 1060 the
  // address is free again.
  now += 60 - 1;
  EXPECT_TRUE(t.Blocked("10.0.0.1"));
  EXPECT_EQ(t.RetryAfter("10.0.0.1"), 1);
  now += 1;
  EXPECT_FALSE(t.Blocked("10.0.0.1"));
  t.Count("10.0.0.1");  // a new minute starts from one
  EXPECT_FALSE(t.Blocked("10.0.0.1"));
}

TEST(WindowCounter, ZeroIsOffAndTheTableStaysBounded) {
  std::int64_t now = 0;
  WindowCounter off(0, 60, [&] { return now; });
  for (int i = 0; i < 100; ++i) off.Count("a");
  EXPECT_FALSE(off.Blocked("a"));
  EXPECT_EQ(off.Tracked(), 0u);

  WindowCounter t(2, 60, [&] { return now; }, 100);
  // The clock gains a second every ten keys, 100 in all, so the 60-second windows of early keys
  // end during the loop. The bound is thus checked both while the table is full and while old keys
  // make room.
  for (int i = 0; i < 1000; ++i) {
    t.Count("10.1." + std::to_string(i));
    ASSERT_LE(t.Tracked(), 100u);
    if (i % 10 == 0) ++now;
  }
  // The newest addresses are still counted.
  t.Count("10.1.999");
  // This was the key's second count, which meets the limit of 2.
  EXPECT_TRUE(t.Blocked("10.1.999"));
}

// A flood of other keys used to push a blocked key out of the table, with a fresh budget.
TEST(WindowCounter, AFullTableNeverFreesACountedKeyAndNewKeysShareOneBudget) {
  std::int64_t now = 0;
  WindowCounter t(3, 60, [&] { return now; }, 100);
  // This key spends its limit of 3 and takes one of the 100 places; the 99 early keys, a second
  // later, take the rest.
  for (int i = 0; i < 3; ++i) t.Count("blocked");
  ++now;
  for (int i = 0; i < 99; ++i) t.Count("early-" + std::to_string(i));  // the oldest after "blocked"
  ++now;
  ASSERT_EQ(t.Tracked(), 100u);
  // None of these finds a free place, so they count together against one limit of 3. That is soon
  // spent, and then a key without a place is blocked even if it was never counted.
  for (int i = 0; i < 5000; ++i) t.Count("flood-" + std::to_string(i));
  EXPECT_TRUE(t.Blocked("blocked"));
  EXPECT_EQ(t.Tracked(), 100u);
  // The table kept the oldest; the newest of the flood share the spent overflow budget.
  EXPECT_EQ(t.Events("early-0"), 1);
  EXPECT_TRUE(t.Blocked("flood-4999"));
  EXPECT_TRUE(t.Blocked("never-seen"));
  // Once the first windows end their keys make room again.
  now += 60;
  // The clock is now at 62, past the end of the windows opened at 0 and at 1, so a new key gets a
  // place and a count of its own.
  EXPECT_FALSE(t.Blocked("blocked"));
  EXPECT_FALSE(t.Blocked("never-seen"));
  t.Count("never-seen");
  EXPECT_EQ(t.Events("never-seen"), 1);
}

TEST(WindowCounter, APauseGrowsWithEachEventAndTryCountsOnlyWhenLetThrough) {
  std::int64_t now = 0;
  // The pause after the n-th event doubles from one second and is capped at 300: the ninth gives
  // 256, the tenth would give 512 and gets 300.
  WindowCounter t(WindowCounter::Rule{0, 3600, 100, [](int n) { return std::min<std::int64_t>(300, 1 << (n - 1)); }},
                  [&] { return now; });
  std::vector<std::int64_t> waits;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(t.Try("k"), 0) << i;
    waits.push_back(t.RetryAfter("k"));
    // A refused Try returns the seconds left. If it also counted, the pause would grow with each
    // retry and the waits below would skip steps.
    EXPECT_EQ(t.Try("k"), waits.back()) << "refused, not counted";
    now += waits.back();
  }
  EXPECT_EQ(waits, (std::vector<std::int64_t>{1, 2, 4, 8, 16, 32, 64, 128, 256, 300}));
  t.Forget("k");
  EXPECT_EQ(t.RetryAfter("k"), 0);
}

TEST(AddressKey, IPv4IsItselfMappedOrNotAndIPv6CountsByItsSlash64) {
  // One IPv6 host can usually pick any address in its /64, so counting single addresses would give
  // it a fresh budget each time. Only the first four groups make the key. Text that is no address
  // is its own key.
  const std::pair<const char*, const char*> cases[] = {
      {"10.1.2.3", "10.1.2.3"},
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"::FFFF:127.0.0.1", "127.0.0.1"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
  };
  for (const auto& [in, key] : cases) EXPECT_EQ(AddressKey::Of(in), key) << in;
  // Plain unwraps a mapped IPv4 address and normalises the spelling, but keeps the whole IPv6
  // address instead of cutting it to its /64.
  EXPECT_EQ(AddressKey::Plain("::ffff:127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(AddressKey::Plain("2001:DB8::1"), "2001:db8::1");
}

TEST(Cidr, RangesHoldTheirAddressesOnly) {
  // A range without a prefix length holds just that one address, /0 holds every IPv4 address, and
  // a mapped address is matched as IPv4. Text that is no address is in no range.
  struct Case {
    const char* range;
    const char* address;
    bool held;
  } cases[] = {
      {"10.0.0.0/8", "10.200.3.4", true},      {"10.0.0.0/8", "11.0.0.1", false},
      {"10.0.0.0/8", "::ffff:10.9.9.9", true}, {"192.168.1.7", "192.168.1.7", true},
      {"192.168.1.7", "192.168.1.8", false},   {"2001:db8::/32", "2001:db8:ffff::1", true},
      {"2001:db8::/32", "2001:db9::1", false}, {"0.0.0.0/0", "8.8.8.8", true},
      {"10.0.0.0/8", "garbage", false},
  };
  for (const auto& c : cases) {
    const auto r = Cidr::Parse(c.range);
    ASSERT_TRUE(r) << c.range;
    EXPECT_EQ(r->Holds(c.address), c.held) << c.range << " " << c.address;
  }
  // Refused are prefixes longer than the address (32 bits or 128), an empty prefix, an incomplete
  // address and trailing characters.
  for (const char* bad : {"10.0.0.0/33", "10.0.0.0/", "10.0.0/8", "::/129", "x/8", "10.0.0.0/8x"})
    EXPECT_FALSE(Cidr::Parse(bad)) << bad;
}

TEST(GuessLimits, OnceTheServerWideBudgetIsSpentEveryMissIsRefused) {
  std::int64_t now = 0;
  GuessLimits g(20, 10, [&] { return now; });
  // Ten misses from ten addresses spend the server-wide budget of 10, though each address has
  // missed only once. The eleventh is refused on its first miss.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(g.Missed("10.0.0." + std::to_string(i))) << i;
  EXPECT_TRUE(g.Missed("10.0.1.1"));
  // An address that missed waits out the minute; one that did not may still look up.
  EXPECT_GT(g.RetryAfter("10.0.0.3"), 0);
  EXPECT_EQ(g.RetryAfter("10.0.2.1"), 0);
  now += GuessLimits::kWindowSeconds;
  EXPECT_EQ(g.RetryAfter("10.0.0.3"), 0);
  EXPECT_FALSE(g.Missed("10.0.0.3"));
}

TEST(IdGenerator, EightUpperCaseLettersAndNeverTheOfficialId) {
  IdGenerator ids;
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = ids.Next();
    ASSERT_EQ(id.size(), 8u);
    for (char c : id) ASSERT_TRUE(c >= 'A' && c <= 'Z') << id;
    // A player given this id would share it with the official creator.
    ASSERT_NE(id, IdGenerator::kOfficialCreatorId);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);  // 26^8 ids: a repeat here means a broken source
}

}  // namespace
}  // namespace brontix::server

namespace brontix::test {

// The result rate is per child: however many children of a district send results in the same ten
// minutes, one more child is not refused for the others' sake.
TEST(ResultRate, ManyChildrenAtOnceNeverShareOneBudget) {
  const std::string path = ::testing::TempDir() + "/result-rate.db";
  auto db = std::make_shared<server::SqliteDatabase>(path, 1, false);
  server::SqlClassStore classes(db);
  double now = 0;
  // The second clock is the one the loop moves; the first stays at 0.
  server::ResultGuard guard(classes, [] { return std::int64_t{0}; }, [&] { return now; });
  for (int i = 0; i < 60000; ++i) {
    // 60000 steps of a millisecond make one minute, so all these children fall well inside the
    // same ten minutes.
    now += 0.001;
    ASSERT_NO_THROW(guard.Count("child" + std::to_string(i), server::ResultGuard::Kind::Level)) << i;
  }
  // A single child may send exactly kRateLimit results, even after that crowd; an exception here
  // would fail the test. Only the next one must throw.
  for (int i = 0; i < server::ResultGuard::kRateLimit; ++i) guard.Count("last", server::ResultGuard::Kind::Level);
  EXPECT_THROW(guard.Count("last", server::ResultGuard::Kind::Level), server::TooManyResults);
  std::remove(path.c_str());
}

}  // namespace brontix::test
