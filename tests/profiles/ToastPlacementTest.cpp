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
  // The controls of the loaded screens under a rectangle: full-screen veils and backings take
  // taps but are not controls one can cover, and a list's rows scroll out from under it.
  std::vector<std::string> ControlsUnder(const Rect& panel) const {
    std::vector<std::string> under;
    for (auto& root : h.engine.roots()) {
      if (root.get() == h.gm.ActiveToast.get() || root->destroyed()) continue;
      for (Button* b : root->GetInChildren<Button>(false)) {
        Object& o = b->owner();
        const Rect r = Layout::RectOf(h.engine, o);
        if (InScrollList(o) || r.w >= UiState::CanvasOf(h.engine).x * 0.9f) continue;
        if (Overlap(panel, r)) under.push_back(o.name);
      }
    }
    return under;
  }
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
    EXPECT_EQ(ControlsUnder(panel), std::vector<std::string>{});
    // Inside the window.
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.y + panel.h, UiState::CanvasOf(h.engine).y);
    h.gm.toastQueue.clear();
    toast->StartLoop();
  }
}

// Every control a child may need, on each screen and under each dialog over it: a toast never
// lies over one of them, at rest or sliding in or out; where it would, it waits. The canvas is the same at every window
// size, so one check in canvas units holds for all of them.
TEST_F(ToastPlacement, NeverRestsOverAControlOfAScreenOrItsDialog) {
  struct Stack {
    const char* scene;
    const char* dialog;  // loaded on top, or null
  };
  const std::vector<Stack> stacks{
      {"ProfileSelect", nullptr}, {"ProfileSelect", "UsersOverlay"}, {"ProfileSelect", "ConfirmModal"},
      {"CreateProfile", nullptr}, {"MainMenu", nullptr},          {"MainMenu", "AddSchool"},
      {"Levels", nullptr},        {"Levels", "OfficialLevelModal"}, {"Friends", nullptr},
      {"Friends", "AddFriend"},   {"NewsFeed", nullptr},          {"CreateLevel", nullptr}};
  for (const char* text : {"Select or create a new Dinosaur, Palaeontologist!",
                           "You levelled up from 1 to 6! A longer toast that has to wrap onto two lines"}) {
    for (const Stack& s : stacks) {
      SCOPED_TRACE(std::string(s.scene) + (s.dialog ? std::string(" + ") + s.dialog : "") + ": " + text);
      h.Load(s.scene);
      if (s.dialog) h.LoadOnTop(s.dialog);
      h.gm.toastQueue.clear();
      toast->StartLoop();
      h.gm.ShowToast(text, 3, 0);
      for (int frame = 0; frame < 240; ++frame) {
        h.Frames(1);
        // Not even on its way in or out.
        const Rect panel = Layout::RectOf(h.engine, *Panel());
        ASSERT_EQ(ControlsUnder(panel), std::vector<std::string>{}) << "under the toast at frame " << frame;
        if (!OnShow()) continue;
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.y + panel.h, UiState::CanvasOf(h.engine).y);
      }
    }
  }
}

// A dialog opening with a button under a toast on show sends it away; the next one waits for
// the dialog to close.
TEST_F(ToastPlacement, LeavesWhenADialogOpensWithAButtonUnderIt) {
  h.Load("ProfileSelect");
  h.gm.toastQueue.clear();
  toast->StartLoop();
  h.gm.ShowToast("Select or create a new Dinosaur, Palaeontologist!", 10, 0);
  ASSERT_TRUE(h.Until([&] { return OnShow(); }, 300));
  h.LoadOnTop("UsersOverlay");
  h.Seconds(1);
  EXPECT_EQ(Panel()->rect.anchoredPosition, toast->hiddenPosition);
  h.gm.ShowToast("Later", 3, 0);
  h.Seconds(12);
  EXPECT_EQ(Panel()->rect.anchoredPosition, toast->hiddenPosition);
  h.engine.UnloadScene("UsersOverlay");
  ASSERT_TRUE(h.Until([&] { return OnShow(); }, 600));
  EXPECT_EQ(h.Text("ToastText"), "Later");
}

// The child goes on while a toast is on show: from the first frame of the next screen the toast
// lies over none of its controls, not even sliding away. One said to the screen left goes; one
// said to no screen in particular goes on, on the new screen's own spot.
TEST_F(ToastPlacement, MovesOffTheControlsOfTheNextScreenAtOnce) {
  for (const bool toItsScreen : {true, false}) {
    SCOPED_TRACE(toItsScreen ? "said to the list" : "said to any screen");
    h.Load("ProfileSelect");
    h.gm.toastQueue.clear();
    toast->StartLoop();
    h.gm.ShowToast("Select or create a new Dinosaur, Palaeontologist!", 10, 0);
    if (!toItsScreen) h.gm.toastQueue.back().scene.clear();
    ASSERT_TRUE(h.Until([&] { return OnShow(); }, 300));
    h.Load("MainMenu");
    for (int frame = 0; frame < 120; ++frame) {
      ASSERT_EQ(ControlsUnder(Layout::RectOf(h.engine, *Panel())), std::vector<std::string>{}) << "at frame " << frame;
      h.Frames(1);
    }
    EXPECT_EQ(OnShow(), !toItsScreen);
  }
}

// Dialogs that fill the screen leave a toast no room: it waits, and one on show leaves.
TEST_F(ToastPlacement, WaitsWhileAScreenFillingDialogIsOpenAndLeavesWhenItOpens) {
  for (const char* dialog : {"Heatmap", "SettingsScreen", "ClassDialog"}) {
    SCOPED_TRACE(dialog);
    h.Load("MainMenu");
    h.gm.toastQueue.clear();
    toast->StartLoop();
    h.gm.ShowToast("Replay last level?", 10, 2);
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
