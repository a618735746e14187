// The kit's small behaviours where the screens use them: the news header sized from its
// screen and the secret-code dialog closed by the kit's closer.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "tests/harness/Harness.h"
#include "ui/DismissModal.h"
#include "ui/GameScenes.h"
#include "ui/HeaderScaler.h"
#include "ui/ScrollBar.h"
#include "platform/Layouts.h"

namespace brontix {
namespace {

class KitPlacement : public ::testing::Test {
 protected:
  // Scenes have to be registered before a test can load them by name. The player is filled in by
  // hand, as these tests run without a server.
  KitPlacement() {
    RegisterGameScenes(h.engine);
    h.gm.UserName = "SAMRAPTOR";
    h.gm.UserID = "ABCDEFGH";
  }
  Harness h;
};

TEST_F(KitPlacement, TheNewsHeaderIsATenthOfTheScreenTenBelowItsTop) {
  h.Load("NewsFeed");
  Object* header = h.Find("Header");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(h.Find("NewsFeed")->Get<HeaderScaler>(), nullptr);
  const Rect r = Layout::RectOf(h.engine, *header);
  const float H = UiState::CanvasOf(h.engine).y;
  // With H = 1080 the header is 108 - 20 = 88 high. Its top edge is at 1070 and its bottom at 982,
  // since y grows upwards, which leaves 10 clear on each side within the top tenth.
  EXPECT_FLOAT_EQ(r.h, H / 10 - 20);
  EXPECT_FLOAT_EQ(r.y + r.h, H - 10);
  // The title stays on it.
  const Rect title = Layout::RectOf(h.engine, *h.Find("NewsTitle"));
  EXPECT_GE(title.y, r.y);
  EXPECT_LE(title.y + title.h, r.y + r.h);
}

TEST_F(KitPlacement, TheSecretCodeDialogClosesWithTheKitsCloserAndResumesAPause) {
  h.Load("ProfileSelect");
  h.LoadOnTop("ConfirmModal");
  Object* close = h.Find("CloseConfirmButton");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->Get<DismissModal>(), nullptr);
  // Stopping the clock by hand takes the place of a paused level; the closer must set the scale
  // back to 1. Frames still advance at scale 0, so the dialog can unload.
  h.engine.clock().SetTimeScale(0);
  ASSERT_TRUE(h.Press("CloseConfirmButton"));
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

TEST_F(KitPlacement, EveryScreenListCarriesAScrollBar) {
  for (const char* scene : {"Levels", "Friends", "NewsFeed", "ProfileSelect"}) {
    SCOPED_TRACE(scene);
    h.Load(scene);
    // Counting the views keeps the test from passing on a screen where no ScrollView was found at
    // all.
    int views = 0;
    for (auto& root : h.engine.roots())
      for (ScrollView* v : root->GetInChildren<ScrollView>(true)) {
        ++views;
        // The bar is looked up below the object that owns the view, so one placed elsewhere on the
        // screen does not count.
        Object* bar = v->owner().FindChild("ScrollBar");
        ASSERT_NE(bar, nullptr) << v->owner().name;
        EXPECT_NE(bar->Get<ScrollBar>(), nullptr);
      }
    EXPECT_GT(views, 0);
  }
}

}  // namespace
}  // namespace brontix
