// Where a toast shows on each screen: never over its title banner nor over a control outside
// its scrolling list, and not at all over the tables board.
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Layouts.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "tests/harness/Harness.h"
#include "ui/GameScenes.h"
#include "ui/Toast.h"
#include "ui/ToastPanel.h"

namespace brontix {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool InScrollList(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p->Get<ScrollView>()) return true;
  return false;
}

class ToastPlacement : public ::testing::Test {
 protected:
  ToastPlacement() {
    RegisterGameScenes(h.engine);
    h.gm.UserName = "SAMRAPTOR";
    h.gm.UserID = "ABCDEFGH";
    h.gm.Toast = BuildToastTemplate(h.engine);
    Object* panel = h.engine.Instantiate(*h.gm.Toast);
    h.engine.KeepAcrossLoads(panel);
    h.gm.ActiveToast = panel->ref();
    toast = panel->Get<Toast>();
    h.Frames(1);
  }
  Object* Panel() const { return h.gm.ActiveToast->FindDescendant("Panel"); }
  bool OnShow() const {
    return toast->onShow && Panel()->rect.anchoredPosition == toast->shownPosition;
  }
  Harness h;
  Toast* toast = nullptr;
};

struct Screen {
  const char* scene;
  const char* title;  // a label on the title banner
};

TEST_F(ToastPlacement, ClearOfEachScreensTitleAndControls) {
  for (const Screen& s : {Screen{"ProfileSelect", "TitleText"}, Screen{"Levels", "LevelsTitle"},
                          Screen{"CreateLevel", "EditorTitle"}, Screen{"Friends", "LeaderHeadText"},
                          Screen{"NewsFeed", "NewsTitle"}}) {
    SCOPED_TRACE(s.scene);
    h.Load(s.scene);
    h.gm.ShowToast("Hello there, this is a toast", 3, 2);
    ASSERT_TRUE(h.Until([&] { return OnShow(); }, 300));
    const Rect panel = Layout::RectOf(h.engine, *Panel());
    Object* title = h.Find(s.title);
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(Overlap(panel, Layout::RectOf(h.engine, *title->parent())));
    for (auto& root : h.engine.roots()) {
      if (root.get() == h.gm.ActiveToast.get() || root->destroyed()) continue;
      for (Button* b : root->GetInChildren<Button>(false)) {
        Object& o = b->owner();
        // Full-screen veils and backings take taps but are not controls one can cover.
        const Rect r = Layout::RectOf(h.engine, o);
        if (InScrollList(o) || r.w >= UiState::CanvasOf(h.engine).x * 0.9f) continue;
        EXPECT_FALSE(Overlap(panel, r)) << o.name;
      }
    }
    // Inside the window.
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.y + panel.h, UiState::CanvasOf(h.engine).y);
    h.gm.toastQueue.clear();
    toast->StartLoop();
  }
}

// Dialogs that fill the screen leave a toast no room: it waits, and one on show leaves.
TEST_F(ToastPlacement, WaitsWhileAScreenFillingDialogIsOpenAndLeavesWhenItOpens) {
  for (const char* dialog : {"Heatmap", "SettingsScreen", "ClassDialog"}) {
    SCOPED_TRACE(dialog);
    h.Load("MainMenu");
    h.gm.toastQueue.clear();
    toast->StartLoop();
    h.gm.ShowToast("Replay Last Level Again? ", 10, 2);
    ASSERT_TRUE(h.Until([&] { return OnShow(); }, 300));
    h.LoadOnTop(dialog);
    h.Seconds(1);
    EXPECT_EQ(Panel()->rect.anchoredPosition, toast->hiddenPosition);
    h.gm.ShowToast("Later", 3, 0);
    h.Seconds(12);
    // The dialog is still up: nothing has come back over it.
    EXPECT_EQ(Panel()->rect.anchoredPosition, toast->hiddenPosition);
    ASSERT_FALSE(h.gm.toastQueue.empty());
    EXPECT_EQ(h.gm.toastQueue.front().ToastText, "Later");
    h.engine.UnloadScene(dialog);
    ASSERT_TRUE(h.Until([&] { return OnShow(); }, 300));
    EXPECT_EQ(h.Text("ToastText"), "Later");
  }
}

}  // namespace
}  // namespace brontix
