// The kit's small behaviours where the screens use them: the news header sized from its
// screen and the secret-code dialog closed by the kit's closer.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "profiles/ConfirmModal.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "tests/harness/Harness.h"
#include "ui/DismissModal.h"
#include "ui/GameScenes.h"
#include "ui/HeaderScaler.h"
#include "ui/ScrollBar.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/TextInput.h"

namespace brontix {
namespace {

// Loads screens and dialogs and checks that the kit's parts are attached to the right objects and
// lie in the right place. The fixture registers the scenes and fills in a player before a test
// loads anything. Sizes come from Layout::RectOf and are held against UiState::CanvasOf; y grows
// upwards, so an object's top edge is y + h.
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
  const Rect r = Layout::RectOf(h.engine, *header);
  const float H = UiState::CanvasOf(h.engine).y;
  // On a canvas 1000 high this is 100 - 20 = 80, with the top edge at 990 and the bottom at 910.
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
  // The clock is stopped by hand here, so the scale of 1 found afterwards has to come from closing
  // the dialog.
  h.engine.clock().SetTimeScale(0);
  ASSERT_TRUE(h.Press("CloseConfirmButton"));
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded("ConfirmModal"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

// A dialog's buttons keep off its texts: a close X over the title hides the title and is hard
// to find.
TEST_F(KitPlacement, NoDialogButtonLiesOverADialogText) {
  // Strict comparisons let edges touch: spans 0 to 10 and 10 to 20 do not overlap, since 10 < 10
  // is false.
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  auto inside = [](const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->parent())
      if (p == &ancestor) return true;
    return false;
  };
  for (const char* dialog : {"ConfirmModal", "UsersOverlay", "AddFriend", "AddSchool"}) {
    SCOPED_TRACE(dialog);
    h.Load("ProfileSelect");
    h.LoadOnTop(dialog);
    // As the player list's button opens it.
    if (auto* modal = h.engine.FindComponent<ConfirmModal>()) modal->SetMode(0, "");
    for (auto& root : h.engine.roots()) {
      if (root->scene() != dialog) continue;
      for (Button* b : root->GetInChildren<Button>(false)) {
        if (!b->owner().activeInHierarchy()) continue;
        const Rect br = Layout::RectOf(h.engine, b->owner());
        // A button nine tenths of the canvas wide or more is left out, 900 on a canvas of 1000,
        // since it would cross the texts almost wherever they stood.
        if (br.w >= UiState::CanvasOf(h.engine).x * 0.9f) continue;
        for (Label* l : root->GetInChildren<Label>(false)) {
          // Left out are texts that do not show, the button's own caption at whatever depth, and
          // the text object of an input field.
          if (l->text.empty() || !l->owner().activeInHierarchy() || inside(l->owner(), b->owner()) || l->owner().Get<TextInput>()) continue;
          EXPECT_FALSE(overlap(br, Layout::RectOf(h.engine, l->owner()))) << b->owner().name << " over " << l->owner().name;
        }
      }
    }
  }
}

TEST_F(KitPlacement, EveryScreenListCarriesAScrollBar) {
  for (const char* scene : {"Levels", "Friends", "NewsFeed", "ProfileSelect"}) {
    SCOPED_TRACE(scene);
    h.Load(scene);
    // Without this count a screen with no list at all would pass, as the loop body would never
    // run.
    int views = 0;
    for (auto& root : h.engine.roots())
      for (ScrollView* v : root->GetInChildren<ScrollView>(true)) {
        ++views;
        Object* bar = v->owner().FindChild("ScrollBar");
        ASSERT_NE(bar, nullptr) << v->owner().name;
        EXPECT_NE(bar->Get<ScrollBar>(), nullptr);
      }
    EXPECT_GT(views, 0);
  }
}

}  // namespace
}  // namespace brontix
