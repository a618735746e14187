// The words a child reads on each screen: the UK's spelling, and a multiplication always shown
// with its own sign.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Label.h"
#include "tests/harness/Harness.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

TEST(ScreenWords, UkSpellingAndTheTimesSignOnEveryScreen) {
  Harness h;
  RegisterGameScenes(h.engine);
  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
  // US spellings, and a number, an x and a number (or a slot) read as a multiplication.
  const std::regex wrong(R"(\b(Leveled|leveled|Paleontolog\w*|[Cc]olor\b|Favorite|favorite)|\d+ x [\d_?])");
  for (const char* scene : {"ProfileSelect", "CreateProfile", "MainMenu", "Levels", "CreateLevel", "Friends",
                            "NewsFeed", "Heatmap", "SettingsScreen", "Game", "TablesCheck", "Practice"}) {
    SCOPED_TRACE(scene);
    h.Load(scene);
    h.Seconds(4);
    for (auto& root : h.engine.roots())
      for (Label* l : root->GetInChildren<Label>(true))
        EXPECT_FALSE(std::regex_search(l->text, wrong)) << l->owner().name << ": " << l->text;
  }
}

}  // namespace
}  // namespace brontix
