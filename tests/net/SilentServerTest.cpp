// A server that takes the connection and never answers: every screen that waits on it offers
// GO BACK within 5 seconds, and a finished play goes to the outbox and the child to the menu.
#include <gtest/gtest.h>

#include "core/LoadingScreen.h"
#include "core/Outbox.h"
#include "core/ResultUpload.h"
#include "platform/http/CurlHttpClient.h"
#include "tests/harness/Harness.h"
#include "tests/net/RecordingServer.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

constexpr int kWithin = static_cast<int>(LoadingScreen::kBackSeconds * 60) + 2;

struct SilentGame {
  SilentGame() {
    h.engine.SetHttp(std::make_unique<CurlHttpClient>());
    RegisterGameScenes(h.engine);
    h.gm.ServerURL = silent.base();
    h.gm.IsConnected = true;
    h.gm.SetUser("REX", std::string("ABCDEFGH"));
  }
  test::SilentServer silent;
  Harness h;
};

TEST(SilentServer, EveryScreenThatWaitsOffersAWayBackWithinFiveSeconds) {
  struct Case {
    const char* screen;
    const char* press;  // what makes it ask the server, when opening it does not
  };
  for (Case c : {Case{"Levels", "SortNewest"}, Case{"Friends", nullptr}, Case{"NewsFeed", nullptr},
                 Case{"ProfileSelect", nullptr}}) {
    SCOPED_TRACE(c.screen);
    SilentGame g;
    g.h.Load("MainMenu");
    g.h.Load(c.screen);
    if (c.press) {
      g.h.Frames(5);
      EXPECT_TRUE(g.h.Press(c.press));
    }
    EXPECT_TRUE(g.h.Until([&] { return g.h.engine.IsSceneLoaded("Loading"); }, 10)) << "it waits on the server";
    g.h.Frames(30);
    EXPECT_TRUE(g.h.engine.IsSceneLoaded("Loading")) << "and goes on waiting";
    EXPECT_TRUE(g.h.Until([&] { return g.h.Shown("LoadingBackButton"); }, kWithin - 30));
    if (!g.h.Shown("LoadingBackButton")) continue;
    EXPECT_TRUE(g.h.Press("LoadingBackButton"));
    g.h.Frames(1);
    EXPECT_FALSE(g.h.engine.IsSceneLoaded("Loading"));
  }
}

TEST(SilentServer, AtGameOverAResultNotAnsweredInFiveSecondsWaitsAndTheChildGoesOn) {
  SilentGame g;
  g.h.Load("MainMenu");
  g.h.gm.SaveState("MainMenu");
  g.h.Frames(1);
  ASSERT_TRUE(g.h.engine.IsSceneLoaded("Loading"));
  ASSERT_TRUE(g.h.Until([&] { return !g.h.engine.IsSceneLoaded("Loading"); },
                        static_cast<int>(GameManager::kSaveWaitSeconds * 60) + 2));
  EXPECT_EQ(g.h.Scene(), "MainMenu");
  ASSERT_FALSE(g.h.gm.toastQueue.empty());
  EXPECT_EQ(g.h.gm.toastQueue.back().ToastText, ResultUpload::kKeptToast);
  EXPECT_EQ(Outbox::Of(g.h.engine)->entries().size(), 1u) << "the result waits to go out";
}

}  // namespace
}  // namespace brontix
