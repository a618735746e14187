// The server's own rules, without a process: the level curve, the word filter, ids.
#include <gtest/gtest.h>

#include <set>

#include "server/IdGenerator.h"
#include "server/Levelling.h"
#include "server/WordFilter.h"

namespace brontix::server {
namespace {

TEST(Levelling, StartsAtOneAndEndsAt144) {
  EXPECT_EQ(Levelling::LevelFor(0), 1);
  EXPECT_EQ(Levelling::LevelFor(-500), 1);
  EXPECT_EQ(Levelling::LevelFor(49), 1);
  EXPECT_EQ(Levelling::LevelFor(50), 2);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144) - 1), 143);
  EXPECT_EQ(Levelling::LevelFor(Levelling::PointsFor(144)), 144);
  EXPECT_EQ(Levelling::LevelFor(INT64_MAX), 144);
}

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
  for (const char* name : {"CLASSIC", "SCRAPPY", "PRICKLY", "TORPEDO", "SUSSEX", "ALEX", "DINO DASH"})
    EXPECT_FALSE(f.IsBlocked(name)) << name;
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
  EXPECT_EQ(seen.size(), 2000u);  // 26^8 ids: a repeat here means a broken source
}

}  // namespace
}  // namespace brontix::server
