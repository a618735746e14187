// The game in Urdu keeps the sums as the child writes them: the play screen's sum holds no
// Urdu and reads left to right, and the keypad keeps its places. (Every screen in Urdu fits
// whole: NothingCutTest.)
#include "frontend/GettextCatalogue.h"
#include "platform/TextDirection.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class UrduScreens : public FrontFixture {
 protected:
  UrduScreens() {
    canvas = std::make_unique<OffscreenCanvas>(800, 600, h.engine.assetRoot, &h.engine.log());
    h.gm.translations = std::make_shared<GettextCatalogue>("ur", BRONTIX_LOCALE_DIR);
  }
  ~UrduScreens() override { h.gm.translations = std::make_shared<Catalogue>(); }
};

TEST_F(UrduScreens, ThePlayScreenKeepsItsSumAndKeysLeftToRight) {
  LoadGame();
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
  h.Seconds(1.5);
  Render();
  ASSERT_TRUE(UiState::RightToLeft(h.engine)) << "the game did not take Urdu's direction";
  EXPECT_FALSE(TextDirection::HasLetters(h.Text("ProblemText"))) << h.Text("ProblemText");
  const SDL_Rect one = PixelsOf("Key1"), three = PixelsOf("Key3");
  EXPECT_LT(one.x, three.x) << "the keypad was mirrored";
}

}  // namespace
}  // namespace brontix
