// The kit's small behaviours where the screens use them: the news header sized from its
// screen and the secret-code dialog closed by the kit's closer.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "tests/harness/Harness.h"
#include "ui/DismissModal.h"
#include "ui/GameScenes.h"
#include "ui/HeaderScaler.h"

namespace brontix {
namespace {

class KitPlacement : public ::testing::Test {
 protected:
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
  const Rect r = h.engine.RectOf(*header);
  const float H = h.engine.canvasSize.y;
  EXPECT_FLOAT_EQ(r.h, H / 10 - 20);
  EXPECT_FLOAT_EQ(r.y + r.h, H - 10);
  // The title stays on it.
  const Rect title = h.engine.RectOf(*h.Find("NewsTitle"));
  EXPECT_GE(title.y, r.y);
  EXPECT_LE(title.y + title.h, r.y + r.h);
}

TEST_F(KitPlacement, TheSecretCodeDialogClosesWithTheKitsCloserAndResumesAPause) {
  h.Load("ProfileSelect");
  h.LoadOnTop("ConfirmModal");
  Object* close = h.Find("CloseConfirmButton");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->Get<DismissModal>(), nullptr);
  h.engine.clock().SetTimeScale(0);
  ASSERT_TRUE(h.Press("CloseConfirmButton"));
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

}  // namespace
}  // namespace brontix
