// The access settings as the game state holds them: read for the player who signs in, calm
// motion on for a newcomer when the desktop asks, a choice kept over that; and how the
// desktop's wish for less motion is read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

#include "core/GameManager.h"
#include "core/KeptStore.h"
#include "core/ReducedMotion.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

namespace fs = std::filesystem;

TEST(AccessModel, EachPlayerGetsTheirOwnAtSignInAndTheDesktopsCalmOnlyUntilTheyChoose) {
  Harness h;
  auto store = std::make_shared<MemoryStore>();
  h.gm.store = store;
  AccessArrangements big;
  big.largeText = true;
  big.font = AccessFont::OpenDyslexic;
  big.timePercent = 200;
  ASSERT_TRUE(AccessArrangements::Save(*store, "BIGTEXT1", big));
  h.gm.ReducedMotionAsked = true;

  h.gm.SetUser("Big", "BIGTEXT1");
  EXPECT_EQ(h.gm.Access(), big) << "a kept choice wins over the desktop";
  EXPECT_FLOAT_EQ(h.gm.Access().TimeFactor(), 2);
  h.gm.SetUser("New", "NEWCHILD");
  EXPECT_TRUE(h.gm.Access().calmMotion) << "a newcomer on a desktop that asks for less motion";
  AccessArrangements off = h.gm.Access();
  off.calmMotion = false;
  ASSERT_TRUE(h.gm.SetAccess(off));
  h.gm.SetUser("Big", "BIGTEXT1");
  h.gm.SetUser("New", "NEWCHILD");
  EXPECT_FALSE(h.gm.Access().calmMotion) << "turned off, it stays off";
  h.gm.SetUser(std::nullopt, std::nullopt);
  EXPECT_FALSE(h.gm.SetAccess(big)) << "nobody signed in: nothing kept";
  store->full = true;
  h.gm.SetUser("Big", "BIGTEXT1");
  EXPECT_FALSE(h.gm.SetAccess({})) << "a full store says so";
  EXPECT_EQ(h.gm.Access(), AccessArrangements{}) << "and the choice still holds for this run";
}

// While the game runs the desktop may change its mind: a player who never chose calm motion
// follows it at once (and still after choosing something else); one who chose it, or whose
// teacher did, keeps that; a line kept before the game followed it counts as chosen.
TEST(AccessModel, TheDesktopsWishIsFollowedWhileRunningUntilCalmMotionIsChosen) {
  Harness h;
  auto store = std::make_shared<MemoryStore>();
  h.gm.store = store;
  ASSERT_TRUE(store->Put(AccessArrangements::kFile, "OLDLINE1 000100\n"));
  auto follows = [&](const std::string& player, const std::function<void()>& choose, bool expected) {
    h.gm.SetReducedMotionAsked(false);
    h.gm.SetUser(player, player);
    if (choose) choose();
    const bool before = h.gm.Access().calmMotion;
    for (bool asked : {true, false, true}) {
      h.gm.SetReducedMotionAsked(asked);
      EXPECT_EQ(h.gm.Access().calmMotion, expected ? asked : before) << player << " asked " << asked;
    }
    // The same after signing in again, from what was kept.
    h.gm.SetUser("Someone", "SOMEONE1");
    h.gm.SetUser(player, player);
    h.gm.SetReducedMotionAsked(false);
    EXPECT_EQ(h.gm.Access().calmMotion, expected ? false : before) << player << " signed in again";
  };
  const struct {
    const char* player;
    std::function<void()> choose;
    bool follows;
  } cases[] = {
      {"NEWCHILD", nullptr, true},
      {"BIGTEXT1",
       [&] {
         AccessArrangements a = h.gm.Access();
         a.largeText = true;
         ASSERT_TRUE(h.gm.SetAccess(a));
       },
       true},
      {"CALMON01",
       [&] {
         AccessArrangements a = h.gm.Access();
         a.calmMotion = true;
         ASSERT_TRUE(h.gm.SetAccess(a));
       },
       false},
      {"CALMOFF1",
       [&] {
         h.gm.SetReducedMotionAsked(true);
         AccessArrangements a = h.gm.Access();
         a.calmMotion = false;  // the desktop asked; the child said no
         ASSERT_TRUE(h.gm.SetAccess(a));
       },
       false},
      {"OLDLINE1", nullptr, false},
  };
  for (const auto& c : cases) follows(c.player, c.choose, c.follows);
  EXPECT_TRUE(h.gm.Access().largeText) << "the old line still reads as written";
}

TEST(AccessModel, TheDesktopsWishForLessMotion) {
  std::string t = (fs::temp_directory_path() / "brontix-motion-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(t.data()));
  const std::string config = t;
  auto gtk = [&](const char* version, const char* text) {
    fs::create_directories(config + "/" + version);
    std::ofstream(config + "/" + version + "/settings.ini") << text;
  };
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* gtk3;
    std::optional<std::string> gsettings;
    bool asked;
  } cases[] = {
      {"nothing says", {}, nullptr, std::nullopt, false},
      {"GNOME animations off", {}, nullptr, "false\n", true},
      {"GNOME animations on", {}, nullptr, "true\n", false},
      {"GTK file off", {}, "[Settings]\ngtk-enable-animations = 0\n", "true\n", true},
      {"GTK file on wins over GNOME", {}, "[Settings]\ngtk-enable-animations=true\n", "false\n", false},
      {"the variable wins", {{"BRONTIX_REDUCED_MOTION", "1"}}, "gtk-enable-animations=1\n", "true\n", true},
      {"the variable says no", {{"BRONTIX_REDUCED_MOTION", "0"}}, nullptr, "false\n", false},
      {"a nonsense variable is passed over", {{"BRONTIX_REDUCED_MOTION", "maybe"}}, nullptr, "'false'", true},
  };
  for (const Case& c : cases) {
    fs::remove_all(config + "/gtk-3.0");
    if (c.gtk3) gtk("gtk-3.0", c.gtk3);
    auto env = c.env;
    env["XDG_CONFIG_HOME"] = config;
    const GetEnv getEnv = [&env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(ReducedMotion::Asked(getEnv, [&](const std::string&) { return c.gsettings; }), c.asked) << c.name;
  }
  fs::remove_all(config);
}

}  // namespace
}  // namespace brontix
