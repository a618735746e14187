// The official levels shipped with the game: enough of them, all marked as the game's own,
// and together a road through every table and every kind of problem.
#include <gtest/gtest.h>

#include <set>

#include "core/GameManager.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

TEST(OfficialLevels, CoverEveryTableAndKindAndAreMarkedOfficial) {
  Harness h;
  const auto& levels = h.gm.OfficialLevels.levels;
  ASSERT_GE(levels.size(), 12u) << "the resource did not read, or holds too few levels";

  std::set<int> tables, kinds, times, lives;
  std::set<std::string> ids;
  for (const Level& l : levels) {
    SCOPED_TRACE(l.levelname.value_or("<no name>"));
    EXPECT_EQ(l.userid, std::optional<std::string>(GameManager::kOfficialCreator));
    ASSERT_TRUE(l.levelname && !l.levelname->empty());
    EXPECT_TRUE(l.leveldescription && !l.leveldescription->empty());
    ASSERT_TRUE(l.levelid);
    EXPECT_TRUE(ids.insert(*l.levelid).second) << "level ids are unique";
    EXPECT_FALSE(l.timestables.empty());
    for (int t : l.timestables) {
      EXPECT_TRUE(t >= 1 && t <= 12) << t;
      tables.insert(t);
    }
    kinds.insert(l.problemtypes);
    EXPECT_GT(l.problemtime, 0);
    EXPECT_GT(l.lives, 0);
    times.insert(l.problemtime);
    lives.insert(l.lives);
    // Skins inside the game's tables: an official level never leans on the clamping.
    EXPECT_LT(l.theme, static_cast<int>(h.gm.ThemeBackgrounds.size()));
    EXPECT_LT(l.calc, static_cast<int>(h.gm.Calculators.size()));
    EXPECT_LT(l.keys, static_cast<int>(h.gm.Keys.size()));
    EXPECT_FALSE(l.topscore.name) << "nobody holds a top score on an official level";
  }
  EXPECT_EQ(tables, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
  EXPECT_GE(times.size(), 3u);
  EXPECT_GE(lives.size(), 3u);

  // The first level, also the offline practice, is the gentlest: the most time and lives.
  EXPECT_EQ(levels.front().problemtime, *times.rbegin());
  EXPECT_EQ(levels.front().lives, *lives.rbegin());
}

}  // namespace
}  // namespace brontix
