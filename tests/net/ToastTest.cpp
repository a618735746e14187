/*
 * Runs the toast panel inside a NetGame and checks when it slides in and out, what it shows and
 * what a tap on it does. The fixture signs a player in, sets a current level and opens the main
 * menu; a test then queues toasts through the GameManager, steps frames at 60 a second and presses
 * buttons by name. Watch turns the panel's animation state into a list of slide-ins and carries
 * that state over between calls, so order, text and spacing can be compared in frames.
 */
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Media.h"
#include "tests/net/NetGame.h"

namespace brontix {
namespace {

using test::NetGame;

class Toasts : public ::testing::Test {
 protected:
  Toasts() {
    // The panel has to exist before the next line reads it from gm.ActiveToast.
    net.InstallToasts();
    toast = gm.ActiveToast->Get<Toast>();
    gm.SetUser("REX", "ABCDEFGH");
    Level l;
    l.levelid = "LVL42";
    l.userid = "CREATOR1";
    gm.SetLevelParams(l);
    h.Load("MainMenu");
  }

  struct Shown {
    uint64_t frame;
    std::string text;
  };
  // Steps frames, noting each slide-in (the frame and the text put on show).
  std::vector<Shown> Watch(int frames) {
    std::vector<Shown> out;
    for (int i = 0; i < frames; ++i) {
      h.Frames(1);
      // Counts a slide-in on its first frame only: the panel slides in now and did not on the
      // frame before. It takes a slide-out in between to tell two toasts apart.
      if (Sliding("toast/slide_in") && !wasIn_) out.push_back({h.engine.clock().frame(), h.Text("ToastText")});
      wasIn_ = Sliding("toast/slide_in");
    }
    return out;
  }
  bool Sliding(const std::string& controller) const {
    return toast->Anim->enabled && toast->Anim->controller == controller;
  }
  int LoopsWaiting() const { return static_cast<int>(toast->RoutineCount()); }

  // Declared before h and gm, which refer into it: members are built in the order they are
  // declared.
  NetGame net;
  Harness& h = net.h;
  GameManager& gm = net.h.gm;
  Toast* toast = nullptr;
  bool wasIn_ = false;
};

TEST_F(Toasts, ThreeToastsShowInOrderFourSecondsApart) {
  gm.ShowToast("one", 3, 0);
  gm.ShowToast("two", 3, 0);
  gm.ShowToast("three", 3, 0);
  // Long enough for the queue to empty: up to 60 idle frames, two gaps of 240 and 240 for the
  // third toast make 780 of these 840.
  auto shown = Watch(60 * 14);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "one");
  EXPECT_EQ(shown[1].text, "two");
  EXPECT_EQ(shown[2].text, "three");
  EXPECT_LE(shown[0].frame, h.engine.clock().frame() - 60 * 14 + 60);  // within the idle second
  EXPECT_EQ(shown[1].frame - shown[0].frame, 240u);
  EXPECT_EQ(shown[2].frame - shown[1].frame, 240u);
  EXPECT_TRUE(gm.toastQueue.empty());
}

TEST_F(Toasts, ThePanelSlidesInAndOut) {
  gm.ShowToast("hello", 3, 0);
  Watch(60);
  h.Seconds(1);
  EXPECT_EQ(gm.ActiveToast->FindDescendant("Panel")->rect.anchoredPosition, toast->shownPosition);
  h.Seconds(3);
  EXPECT_TRUE(Sliding("toast/slide_out"));
  EXPECT_EQ(gm.ActiveToast->FindDescendant("Panel")->rect.anchoredPosition, toast->hiddenPosition);
  // Each toast plays the chime once.
  EXPECT_EQ(gm.ActiveToast->Get<SoundSource>()->plays, 1);
}

TEST_F(Toasts, EachModeShowsItsOwnButton) {
  struct Case {
    int mode;
    bool like, replay;
  };
  for (Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{1, true, false}}) {
    SCOPED_TRACE(c.mode);
    gm.ShowToast("mode " + std::to_string(c.mode), 1, c.mode);
    ASSERT_TRUE(h.Until([&] { return h.Text("ToastText") == "mode " + std::to_string(c.mode); }, 300));
    EXPECT_EQ(h.Shown("ActionLike"), c.like);
    EXPECT_EQ(h.Shown("ActionReplay"), c.replay);
    if (c.like) {
      EXPECT_EQ(h.Find("ActionLike")->Get<Image>()->picture, toast->ButtonSprites[1]);
    }
    h.Seconds(2);  // shown and slid out
  }
}

TEST_F(Toasts, ALikeTapPostsOnceAndTheNextToastFollowsASecondLater) {
  // Both toasts ask for 10 seconds, 600 frames, and the test steps far fewer, so only the tap can
  // bring the second one on.
  gm.ShowToast("Want to give this level a like to support the creator?", 10, 1);
  gm.ShowToast("Replay last level?", 10, 2);
  Watch(60);
  ASSERT_TRUE(h.Shown("ActionLike"));
  EXPECT_TRUE(h.Press("ActionLike"));
  EXPECT_TRUE(Sliding("toast/slide_out"));
  EXPECT_EQ(h.Find("ActionLike")->Get<Image>()->picture, toast->ButtonSprites[2]);
  h.Press("ActionLike");  // a second tap while it goes: ignored
  h.Press("Panel");
  // Loading MainMenu again keeps the queued replay toast, because it was queued for a screen of
  // that name; a toast for another screen would be dropped.
  h.engine.LoadScene("MainMenu");  // the request belongs to the panel, not to the scene
  auto shown = Watch(70);
  auto likes = net.server.To("/like");
  ASSERT_EQ(likes.size(), 1u);
  EXPECT_EQ(likes[0].body, "apikey=BRONTIXDEV&levelid=LVL42&playerid=ABCDEFGH");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Replay last level?");
  EXPECT_EQ(gm.toastQueue.size(), 1u);  // the replay toast, on show
}

TEST_F(Toasts, AReplayTapShowsTheOverlayThenPlaysTheLevelASecondLater) {
  gm.ShowToast("Replay last level?", 10, 2);
  Watch(60);
  const uint64_t tap = h.engine.clock().frame();
  EXPECT_TRUE(h.Press("ActionReplay"));
  EXPECT_TRUE(Sliding("toast/slide_out"));
  h.Frames(1);
  EXPECT_TRUE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(h.Scene(), "MainMenu");
  ASSERT_TRUE(h.Until([&] { return h.Scene() == "Game"; }, 120));
  // The load lands between frames, on the frame after the one-second wait ends.
  EXPECT_EQ(h.engine.clock().frame() - tap, 61u);
  EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  EXPECT_EQ(gm.CurrentLevel.levelid, std::optional<std::string>("LVL42"));
}

TEST_F(Toasts, LoggingOutClearsTheQueueWithinThreeFramesAndToastsStillShowAfter) {
  gm.ShowToast("one", 3, 0);
  gm.ShowToast("two", 3, 0);
  Watch(60);
  // The queue is emptied in the frames after this call, not by the call itself. A toast added one
  // frame later therefore goes too, while one added after the third frame is kept.
  gm.StopToast();
  h.Frames(1);
  gm.ShowToast("queued while it slides out", 3, 0);  // dropped with the rest
  h.Frames(2);
  EXPECT_TRUE(gm.toastQueue.empty());
  EXPECT_TRUE(Sliding("toast/slide_out"));
  gm.ShowToast("after", 3, 0);
  auto shown = Watch(70);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "after");
}

TEST_F(Toasts, TapsDuringAnInterruptionDropNoUnshownToastAndStartNoSecondLoop) {
  gm.ShowToast("one", 3, 0);
  gm.ShowToast("two", 3, 0);
  gm.ShowToast("three", 3, 0);
  Watch(60);
  ASSERT_EQ(h.Text("ToastText"), "one");
  // The three taps come 10 frames apart, so the later two land while "one" is still on its way
  // out. If each tap took a toast off the queue, "two" or "three" would be missing below.
  h.Press("Panel");
  h.Frames(10);
  h.Press("Panel");
  h.Frames(10);
  h.Press("Panel");
  auto shown = Watch(60 * 10);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "two");
  EXPECT_EQ(shown[1].text, "three");
  EXPECT_EQ(shown[1].frame - shown[0].frame, 240u);  // one loop: no toast cut short
}

TEST_F(Toasts, ATapOnAnEmptyPanelKeepsTheLoopGoing) {
  Watch(30);
  h.Press("Panel");
  h.Seconds(2);
  gm.ShowToast("later", 3, 0);
  // An idle panel looks at the queue once a second, so a loop that survived the tap shows the
  // toast within 60 frames; one more is allowed.
  auto shown = Watch(61);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "later");
}

TEST_F(Toasts, ATapBeforeAQueuedToastIsShownDoesNotDropIt) {
  Watch(30);  // idle, between two checks of the queue
  gm.ShowToast("not yet seen", 3, 0);
  // Nothing is on show yet, so the tap must not take the front of the queue for a toast that has
  // been seen.
  h.Press("Panel");
  auto shown = Watch(150);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "not yet seen");
}

TEST_F(Toasts, ThePanelOutlivesSceneLoadsAndIsDrawnOverThem) {
  h.Load("Game");
  gm.ShowToast("over the game", 3, 0);
  h.LoadOnTop("Loading");
  h.Frames(1);
  EXPECT_EQ(h.engine.roots().back().get(), gm.ActiveToast.get());
  Watch(60);
  EXPECT_EQ(h.Text("ToastText"), "over the game");
}

// A toast waiting behind others when its screen goes is dropped, not shown on the next one;
// a toast queued together with the load of the screen it is for is shown there.
TEST_F(Toasts, AToastForAScreenThatHasGoneIsDropped) {
  h.StubScene("Levels");
  gm.ShowToast("first", 3, 0);
  gm.ShowToast("greeting on the menu", 3, 0);
  ASSERT_TRUE(h.Until([&] { return h.Text("ToastText") == "first"; }, 120));
  // Until saw this toast come in, not Watch, so the flag is set by hand to keep Watch from taking
  // "first" for a new slide-in.
  wasIn_ = true;
  h.engine.LoadScene("Levels");
  h.Frames(2);
  EXPECT_TRUE(Sliding("toast/slide_out"));  // the one on show leaves with its screen
  gm.ShowToast("for the levels", 3, 0);
  auto shown = Watch(60 * 10);
  // On failure the whole engine log is printed, since it names the dropped toasts and the screen
  // each was for.
  ASSERT_EQ(shown.size(), 1u) << [&] {
    std::string all;
    for (auto& l : h.engine.log().lines()) all += l + "\n";
    return all;
  }();
  EXPECT_EQ(shown[0].text, "for the levels");
  EXPECT_TRUE(h.engine.log().Contains("Toast dropped (for MainMenu): greeting on the menu"));
}

}  // namespace
}  // namespace brontix
