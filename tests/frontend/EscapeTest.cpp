// SPDX-License-Identifier: GPL-3.0-or-later
// Escape closes the dialog on top, whichever it is, as its close button would.
#include <functional>

#include "platform/Engine.h"
#include "tests/frontend/FrontFixture.h"
#include "tests/harness/FakeHttp.h"

namespace brontix {
namespace {

// Sends Escape through the presenter to dialogs loaded as scenes on top of another, and checks
// that the key is taken and the dialog's scene is gone. Server calls go to a fake that a test
// answers or fails by hand, which is how the statistics board is brought to each state before the
// key is sent.
class EscapeTest : public FrontFixture {
 protected:
  FakeHttp& http = FakeHttp::Install(h.engine);

  EscapeTest() {
    h.gm.SetUser("REX", std::string("REXCODE1"));
    h.gm.IsConnected = true;
  }

  // Escape as the keyboard sends it, to what is drawn now.
  bool Escape() {
    Render();
    // Tells only whether the key was taken; the frames after it let the closing happen, so callers
    // check the scene separately.
    const bool taken = presenter.KeyDown({KeyName::Escape});
    h.Frames(2);
    return taken;
  }
};

TEST_F(EscapeTest, ClosesEachDialogOverTheMainMenu) {
  const char* dialogs[] = {"SettingsScreen", "ClassDialog", "AddFriend", "AddSchool", "ConfirmModal", "BlockedDialog"};
  for (const char* dialog : dialogs) {
    h.Load("MainMenu");
    h.LoadOnTop(dialog);
    h.Frames(2);
    ASSERT_TRUE(h.engine.IsSceneLoaded(dialog)) << dialog;
    EXPECT_TRUE(Escape()) << dialog;
    EXPECT_FALSE(h.engine.IsSceneLoaded(dialog)) << dialog << " is still open after Escape";
    EXPECT_TRUE(h.engine.IsSceneLoaded("MainMenu")) << dialog;
  }
}

TEST_F(EscapeTest, ClosesMyTablesWithItsStatisticsAndWhenItSaysThereAreNoneYet) {
  const std::string empty = R"({"corrects":{},"incorrects":{},"correcttimes":{}})";
  for (const std::string& reply : {empty, std::string("Missing")}) {
    h.Load("MainMenu");
    h.LoadOnTop("Heatmap");
    // The request list may still hold the answered call of the first pass, so the wait is for a
    // last one that is not done.
    ASSERT_TRUE(h.Until([&] { return !http.To("/stats").empty() && !http.To("/stats").back()->transfer->done; }, 300));
    // Must come before the wait below, which fails every request still open and would fail this
    // one too.
    FakeHttp::Reply(http.To("/stats").back(), reply);
    // The menu's and the board's other look-ups (classes, fact states) find no server.
    ASSERT_TRUE(h.Until([&] {
      // Runs at each check of the wait, so requests sent later are failed as well.
      for (auto& r : http.requests)
        if (!r.transfer->done) FakeHttp::Fail(&r);
      const bool answered = h.Shown("ErrorPanel") || !h.Tagged("HeatmapTile").empty();
      // A loading scene still up would lie over the menu along with the board when Escape is sent.
      return answered && !h.engine.IsSceneLoaded("Loading");
    }, 120));
    if (reply == "Missing") {
      ASSERT_TRUE(h.Shown("ErrorPanel"));
      ASSERT_NE(h.Text("ErrorText").find("No statistics yet!"), std::string::npos) << h.Text("ErrorText");
    }
    EXPECT_TRUE(Escape()) << reply;
    EXPECT_FALSE(h.engine.IsSceneLoaded("Heatmap")) << reply;
    EXPECT_EQ(h.Scene(), "MainMenu");
  }
}

TEST_F(EscapeTest, ClosesThePlayerListsDialogs) {
  for (const char* dialog : {"ConfirmModal"}) {
    h.Load("ProfileSelect");
    h.LoadOnTop(dialog);
    h.Frames(2);
    EXPECT_TRUE(Escape()) << dialog;
    EXPECT_FALSE(h.engine.IsSceneLoaded(dialog)) << dialog << " is still open after Escape";
  }
}

}  // namespace
}  // namespace brontix
