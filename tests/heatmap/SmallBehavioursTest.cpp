// The interface kit's small behaviours: header sizing, click sounds and closing a dialog.
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Media.h"
#include "tests/harness/Harness.h"
#include "ui/DismissModal.h"
#include "ui/HeaderScaler.h"
#include "ui/UIButton.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// The height is a tenth of the container less 20, and y runs from the container's top to the
// header's centre: 600 gives 60 - 20 = 40 and -(20 + 10) = -30; 2048 gives 204.8 - 20 = 184.8 and
// -(92.4 + 10) = -102.4.
TEST(HeaderScaler, ATenthOfTheContainerLessAMarginTenBelowItsTop) {
  struct Case {
    float containerHeight;
    bool stretched;
    float height, y;
  };
  for (const Case c : {Case{600, false, 40, -30}, Case{600, true, 40, -30}, Case{2048, false, 184.8f, -102.4f}}) {
    Harness h;
    h.engine.RegisterScene("Panel", [c](Engine& e) {
      Object* box = e.Create("Box");
      box->rect.Place(0.5f, 0.5f, 0, 0, 1000, c.containerHeight);
      Object* header = e.Create("Header", box);
      header->rect.Place(0.5f, 1, 0, 0, 800, 300);
      // Stretched anchors change what the rect's numbers mean, yet the header must end up with the
      // same size and place as the fixed one.
      if (c.stretched) header->rect.Stretch(0, 0, 0, 0);
      box->Add<HeaderScaler>();
    });
    h.Load("Panel");
    Object* header = h.Find("Header");
    EXPECT_FLOAT_EQ(Layout::RectOf(h.engine, *header).h, c.height) << c.containerHeight;
    EXPECT_FLOAT_EQ(header->rect.anchoredPosition.y, c.y) << c.containerHeight;
    EXPECT_FLOAT_EQ(header->rect.anchoredPosition.x, 0);
  }
}

class SmallBehaviours : public ::testing::Test {
 protected:
  SmallBehaviours() {
    h.engine.RegisterScene("Menu", [](Engine& e) { e.Create("MenuStub"); });
    // The builder captures the fixture and reads `sound` when the scene is loaded, so a test has
    // to set it before LoadOnTop.
    h.engine.RegisterScene("Dialog", [this](Engine& e) {
      Object* root = e.Create("DialogRoot");
      Object* close = e.Create("Close", root);
      close->Add<Button>();
      close->Add<DismissModal>()->Scene = "Dialog";
      for (int i = 0; i < 4; ++i) {
        Object* b = e.Create("Click" + std::to_string(i), root);
        b->Add<Button>();
        auto* ui = b->Add<UIButton>();
        // Click0 to Click2 take sounds 0 to 2, Click3 takes the test's own number, and Plain
        // further down keeps the default.
        if (i < 3) ui->Sound = i;
        else ui->Sound = sound;
      }
      Object* plain = e.Create("Plain", root);
      plain->Add<Button>();
      plain->Add<UIButton>();
    });
  }
  SoundSource* Source(const std::string& name) const { return h.Find(name)->Get<SoundSource>(); }
  Harness h;
  int sound = 7;
};

TEST_F(SmallBehaviours, EachButtonPlaysItsInterfaceSound) {
  h.Load("Menu");
  h.LoadOnTop("Dialog");
  EXPECT_EQ(Source("Plain")->clip, h.gm.UISounds.at(1));  // 1 unless set
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Source("Click" + std::to_string(i))->clip, h.gm.UISounds.at(i));
  ASSERT_TRUE(h.Press("Click2"));
  ASSERT_TRUE(h.Press("Click2"));
  EXPECT_EQ(Source("Click2")->plays, 2);
  // Plays are counted per button, so two taps on Click2 leave its neighbour at 0.
  EXPECT_EQ(Source("Click0")->plays, 0);
}

TEST_F(SmallBehaviours, ASoundOutsideTheListStaysSilent) {
  sound = 7;
  h.Load("Menu");
  h.LoadOnTop("Dialog");
  ASSERT_TRUE(h.Press("Click3"));
  EXPECT_EQ(Source("Click3")->plays, 0);
  EXPECT_TRUE(h.engine.log().Contains("no interface sound 7"));
}

TEST_F(SmallBehaviours, ClosingADialogResumesAPauseButKeepsASlowDown) {
  for (float scale : {0.0f, 0.5f, 1.0f}) {
    h.Load("Menu");
    h.LoadOnTop("Dialog");
    // Set after the dialog is up, so that the closing alone decides what the scale becomes.
    h.engine.clock().SetTimeScale(scale);
    ASSERT_TRUE(h.Press("Close"));
    h.Frames(1);
    EXPECT_FALSE(h.engine.IsSceneLoaded("Dialog")) << scale;
    // Just a full stop is undone: 0 becomes 1, while 0.5 and 1 stay as they were.
    EXPECT_FLOAT_EQ(h.engine.clock().timeScale(), scale == 0 ? 1.0f : scale);
  }
}

}  // namespace
}  // namespace brontix
