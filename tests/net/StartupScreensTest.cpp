// The first scene, the splash, the Loading overlay's two looks and offline practice.
#include <gtest/gtest.h>

#include "core/FirstScene.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "play/Problem.h"
#include "tests/net/NetGame.h"
#include "ui/GameScenes.h"
#include "ui/Toast.h"

namespace brontix {
namespace {

using test::NetGame;

TEST(Startup, TheFirstSceneGivesWayToTheSplashWithTheToastPanelMade) {
  Engine e;
  e.assetRoot = BRONTIX_ASSET_DIR;
  RegisterGameScenes(e);
  e.LoadScene(kFirstScene);
  e.StepFrames(2);
  EXPECT_EQ(e.MainScene(), "SplashScreen");
  GameManager* gm = GameManager::Instance(e);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(e.clock().targetFrameRate(), 60);
  EXPECT_FALSE(gm->OfficialLevels.levels.empty());
  ASSERT_TRUE(gm->ActiveToast);
  EXPECT_NE(gm->ActiveToast->Get<Toast>(), nullptr);
  EXPECT_EQ(gm->ActiveToast->scene(), Engine::kKeptScene);
  EXPECT_TRUE(e.log().Contains("GameManager Initialised..."));
}

class Screens : public ::testing::Test {
 protected:
  NetGame net;
  Harness& h = net.h;
  GameManager& gm = net.h.gm;
};

TEST_F(Screens, TheSplashWaitsForATapThenOpensProfilesAQuarterSecondLater) {
  h.Load("SplashScreen");
  h.Seconds(30);
  EXPECT_EQ(h.Scene(), "SplashScreen");
  ASSERT_TRUE(h.Press("SplashScreen"));
  h.Frames(15);  // 0.25 s: the load is asked for now and lands before the next frame
  EXPECT_EQ(h.Scene(), "SplashScreen");
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

TEST_F(Screens, TheOverlayWhileOnlineSaysLoadingAndOffersOnlyAWayBack) {
  h.Load("MainMenu");
  h.LoadOnTop("Loading");
  EXPECT_EQ(h.Text("LoadingText"), "LOADING...");
  EXPECT_TRUE(gm.IsConnected);
  EXPECT_FALSE(h.Shown("LoadingBackButton"));
  h.Seconds(60);
  EXPECT_EQ(h.Text("LoadingText"), "LOADING...");
  EXPECT_FALSE(h.Shown("OfflineButton"));
  EXPECT_TRUE(h.Shown("LoadingBackButton"));
}

// A request that hangs keeps nobody under the overlay: a few seconds in, a button leads back
// to the main menu for a signed-in player and to the splash for anyone else.
TEST_F(Screens, TheOverlaysWayBackLeadsToTheMenuOrTheSplash) {
  struct Case {
    const char* under;
    bool signedIn;
    const char* back;
  };
  for (Case c : {Case{"MainMenu", true, "MainMenu"}, Case{"Levels", true, "MainMenu"},
                 Case{"ProfileSelect", true, "SplashScreen"}, Case{"MainMenu", false, "SplashScreen"}}) {
    SCOPED_TRACE(std::string(c.under) + (c.signedIn ? " signed in" : ""));
    if (c.signedIn) gm.SetUser("REX", "ABCDEFGH");
    else gm.SetUser(std::nullopt, std::nullopt);
    h.Load(c.under);
    h.LoadOnTop("Loading");
    ASSERT_TRUE(h.Until([&] { return h.Shown("LoadingBackButton"); }, 60 * 10));
    ASSERT_TRUE(h.Press("LoadingBackButton"));
    h.Frames(1);
    EXPECT_EQ(h.Scene(), c.back);
    EXPECT_FALSE(h.engine.IsSceneLoaded("Loading"));
  }
}

TEST_F(Screens, TheOverlayWhileOfflineWaitsChecksAndOffersOfflinePlay) {
  h.device.online = false;
  h.Load("MainMenu");
  h.LoadOnTop("Loading");
  EXPECT_EQ(h.Text("LoadingText"), "LOADING...");
  EXPECT_FALSE(gm.IsConnected);
  h.Frames(119);
  EXPECT_EQ(h.Text("LoadingText"), "LOADING...");
  h.Frames(1);  // 2 s
  EXPECT_EQ(h.Text("LoadingText"), "WAITING FOR INTERNET...");
  EXPECT_TRUE(h.engine.log().Contains("Waiting"));
  h.device.online = true;  // back just after the check at 2 s: seen at the one at 4 s
  h.Frames(119);
  EXPECT_FALSE(gm.IsConnected);
  h.Frames(1);
  EXPECT_TRUE(gm.IsConnected);
  EXPECT_EQ(h.Text("LoadingText"), "WAITING FOR INTERNET...");  // not set back
  EXPECT_FALSE(h.Shown("OfflineButton"));
  h.Frames(59);
  EXPECT_FALSE(h.Shown("OfflineButton"));
  h.Frames(1);  // 5 s
  EXPECT_TRUE(h.Shown("OfflineButton"));
}

TEST_F(Screens, TwoOverlaysWhileOfflineEachLookAfterTheirOwnLabelAndButton) {
  h.device.online = false;
  h.Load("MainMenu");
  h.engine.LoadSceneOnTop("Loading");  // a save's overlay, and a replay tap's
  h.engine.LoadSceneOnTop("Loading");
  h.Frames(1);
  h.engine.UnloadScene("Loading");  // the older one goes
  h.Frames(1);
  ASSERT_TRUE(h.engine.IsSceneLoaded("Loading"));
  h.Seconds(5);
  EXPECT_EQ(h.Text("LoadingText"), "WAITING FOR INTERNET...");
  EXPECT_TRUE(h.Shown("OfflineButton"));
}

// A request that waits for the connection before it is sent, as several screens' do.
class WaitingRequest : public Behaviour {
 public:
  std::shared_ptr<Transfer> transfer;
  uint64_t sentAt = 0;
  void Start() override { StartRoutine(Send()); }
  Routine Send() {
    GameManager* gm = GameManager::Instance(engine());
    while (!gm->IsConnected) co_await NextFrame();
    sentAt = engine().clock().frame();
    transfer = engine().http().Post(gm->ServerURL + "/users", gm->FormWithKey().Add("uuid", "D1"));
    co_await WaitTransfer(transfer);
    engine().UnloadScene("Loading");
  }
};

TEST_F(Screens, AWaitingRequestGoesAheadOnceTheOverlaySeesTheNetworkBack) {
  h.device.online = false;
  h.Load("MainMenu");
  h.LoadOnTop("Loading");
  const uint64_t opened = h.engine.clock().frame();
  auto* request = h.engine.Create("Requester")->Add<WaitingRequest>();
  h.Seconds(3);
  EXPECT_TRUE(net.server.To("/users").empty());
  h.device.online = true;
  ASSERT_TRUE(h.Until([&] { return !h.engine.IsSceneLoaded("Loading"); }, 3 * 60));
  EXPECT_EQ(request->sentAt, opened + 240);  // the check at 4 s
  auto users = net.server.To("/users");
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].body, "apikey=BRONTIXDEV&uuid=D1");
}

TEST_F(Screens, TheOfflineButtonStartsPracticeOfTheFirstOfficialLevel) {
  h.device.online = false;
  h.Load("MainMenu");
  gm.LevelScore = 40;
  h.LoadOnTop("Loading");
  h.Seconds(5);
  ASSERT_TRUE(h.Press("OfflineButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "Offline");
  EXPECT_EQ(h.engine.LoadedScenes().size(), 1u);
  EXPECT_EQ(gm.CurrentLevel, gm.OfficialLevels.levels.front());
  EXPECT_EQ(gm.LevelScore, 0);
  EXPECT_TRUE(h.engine.log().Contains(GameManager::kOfficialCreator));
}

TEST_F(Screens, OfflineButtonWithoutOfficialLevelsStaysPut) {
  h.device.online = false;
  gm.OfficialLevels.levels.clear();
  h.Load("MainMenu");
  h.LoadOnTop("Loading");
  h.Seconds(5);
  ASSERT_TRUE(h.Press("OfflineButton"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
  EXPECT_TRUE(h.engine.IsSceneLoaded("Loading"));
}

class OfflinePractice : public Screens {
 protected:
  OfflinePractice() {
    h.device.online = false;
    gm.Score = 100;
    gm.SetLevelParams(gm.OfficialLevels.levels.front());  // as the overlay's button does
    h.Load("Offline");
  }
  Problem& problem() { return *h.Find("ProblemText")->Get<Problem>(); }
  // The power-up roll, the table index and the multiplier of the next problem.
  void Next(int roll, int tableIndex, int m) { h.random.Ints(roll, tableIndex, m); }
};

TEST_F(OfflinePractice, TheExitTextCyclesEveryHalfSecond) {
  EXPECT_EQ(h.Text("OfflineExitText"), "EXIT");
  // On a sign of its own: the button always says what it does, and the sign what this is.
  EXPECT_EQ(h.Find("OfflineExitText")->parent()->name, "OfflineSign");
  EXPECT_EQ(h.Text("OfflineExitButtonText"), "EXIT");
  EXPECT_EQ(h.Text("OfflineNotice"), "Practice: nothing is saved");
  EXPECT_EQ(h.Text("ScoreCaption"), "SCORE");
  const char* words[] = {"OFFLINE", "MODE", "EXIT", "OFFLINE"};
  for (const char* w : words) {
    h.Frames(29);
    EXPECT_NE(h.Text("OfflineExitText"), w);
    h.Frames(1);
    EXPECT_EQ(h.Text("OfflineExitText"), w);
    EXPECT_EQ(h.Text("OfflineExitButtonText"), "EXIT");
  }
}

TEST_F(OfflinePractice, ProblemsComeASecondInAndAWrongAnswerCostsNoLife) {
  EXPECT_TRUE(problem().isOffline);
  Next(0, 1, 7);  // a roll of 0 would bring a power-up online
  h.Frames(59);
  EXPECT_TRUE(problem().D.empty());
  ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 120));
  EXPECT_EQ(h.Text("ProblemText"), "7 × 10 = __");
  // Wrong: judged, scored and recorded, and play goes on with no life to lose.
  h.random.Ints(6);  // the roar of a wrong answer
  Next(1, 0, 3);
  for (const char* k : {"Key1", "Key2"}) ASSERT_TRUE(h.Press(k));
  EXPECT_EQ(gm.Score, 80);
  EXPECT_EQ(gm.Incorrects[6][9], 1);
  h.Seconds(Problem::kMissSeconds);  // the right fact is read first
  EXPECT_EQ(h.Text("ProblemText"), "3 × 2 = _");
  // Right.
  Next(1, 0, 4);
  ASSERT_TRUE(h.Press("Key6"));
  EXPECT_EQ(gm.Corrects[2][1], 1);
  EXPECT_EQ(gm.Score, 82);
  EXPECT_EQ(h.engine.Find("PowerUp"), nullptr);
  EXPECT_EQ(h.Find("Lives"), nullptr);
  EXPECT_TRUE(net.server.requests().empty());  // nothing is sent
}

TEST_F(OfflinePractice, ExitGoesBackToTheSplash) {
  ASSERT_TRUE(h.Press("OfflineExit"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "SplashScreen");
  ASSERT_TRUE(h.Press("SplashScreen"));
  h.Seconds(0.5);
  EXPECT_EQ(h.Scene(), "ProfileSelect");
}

}  // namespace
}  // namespace brontix
