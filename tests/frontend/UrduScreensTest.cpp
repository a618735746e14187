// The game in Urdu at the smallest window a child plays in: every screen's texts drawn whole
// (Urdu words run longer than English ones), read right to left where they hold Urdu, while
// the play screen's sum keeps its left-to-right order.
#include <filesystem>
#include <unistd.h>

#include "frontend/GettextCatalogue.h"
#include "frontend/ShapedText.h"
#include "platform/Label.h"
#include "platform/TextDirection.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {
namespace {

class UrduScreens : public FrontFixture {
 protected:
  UrduScreens() {
    canvas = std::make_unique<OffscreenCanvas>(800, 600, h.engine.assetRoot, &h.engine.log());
    h.gm.translations = std::make_shared<GettextCatalogue>("ur", BRONTIX_LOCALE_DIR);
  }
  ~UrduScreens() override { h.gm.translations = std::make_shared<Catalogue>(); }

  // The texts drawn now that the fitting had to cut short, and how many hold Urdu.
  std::vector<std::string> Cut(int* urdu = nullptr) {
    Render();
    std::vector<std::string> out;
    TreeRenderer& r = canvas->renderer();
    for (const DrawCommand& c : frame.commands) {
      if (c.kind != DrawCommand::Kind::Text || c.text.empty() || c.caret) continue;
      if (c.color.a * c.opacity <= 0) continue;
      const PixelRect box = view().ToPixels(c.rect);
      const float px = c.size * view().scale;
      if (px < 2) continue;
      if (urdu && ShapedText::RightToLeft(c.text)) ++*urdu;
      const int wrapPx = c.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
      const std::string& shown = r.FitText(c.text, c.name, c.bold, px, wrapPx, box).text;
      if (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "\u2026") == 0) out.push_back(c.text);
    }
    return out;
  }
};

TEST_F(UrduScreens, EveryTextWholeAt800x600) {
  FakeHttp::Install(h.engine);
  h.gm.SetUser("TYRANNOSAURUSREX", "ABCDEFGH");
  h.gm.IsConnected = true;
  for (const char* scene : {"SplashScreen", "ProfileSelect", "CreateProfile", "MainMenu", "Levels", "Friends",
                            "NewsFeed", "AddFriend", "TablesCheck"}) {
    SCOPED_TRACE(scene);
    h.Load(scene);
    h.Seconds(2);  // the check's first question comes in after its keys
    int urdu = 0;
    EXPECT_EQ(Cut(&urdu), std::vector<std::string>{});
    EXPECT_GT(urdu, 0) << "no Urdu drawn";
  }
  h.Load("MainMenu");
  for (const char* dialog : {"SettingsScreen", "AccessPage", "ClassDialog", "BlockedDialog"}) {
    SCOPED_TRACE(dialog);
    h.LoadOnTop(dialog);
    h.Frames(3);
    EXPECT_EQ(Cut(), std::vector<std::string>{});
    h.engine.UnloadScene(dialog);
    h.Frames(1);
  }
}

// In play the sum and the keypad read as the child writes them: "6 × 7 = ?" is no Urdu text,
// and the keys keep their places.
TEST_F(UrduScreens, ThePlayScreenKeepsItsSumAndKeysLeftToRight) {
  LoadGame();
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
  h.Seconds(1.5);
  EXPECT_EQ(Cut(), std::vector<std::string>{});
  EXPECT_FALSE(TextDirection::HasLetters(h.Text("ProblemText"))) << h.Text("ProblemText");
  const SDL_Rect one = PixelsOf("Key1"), three = PixelsOf("Key3");
  EXPECT_LT(one.x, three.x) << "the keypad was mirrored";
}

}  // namespace
}  // namespace brontix
