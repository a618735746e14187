// The pause menu over the play screen: everything on the game clock holds until resumed.
#include "play/PauseMenu.h"
#include "platform/Media.h"
#include "play/LevelTimer.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

class PauseMenuTest : public Play2Fixture {
 protected:
  // What the play screen's pause button does.
  void OpenPause() {
    timer()->Pause();
    h.engine.clock().SetTimeScale(0);
    h.LoadOnTop(PauseMenu::kScene);
  }
};

// Resuming puts the time scale back to 1, so the music must leave the slow-down pitch with it.
TEST_F(PauseMenuTest, ResumingDuringASlowDownRestoresTheMusicPitch) {
  LoadLevel(SharedLevel("Stego", 900));
  StartPlay(7);
  auto* music = h.engine.Find<SoundSource>("GameMusic");
  ASSERT_NE(music, nullptr);
  timer()->AddTime();
  h.Frames(1);
  ASSERT_EQ(music->pitch, LevelTimer::kSlowPitch);
  OpenPause();
  ASSERT_TRUE(h.Press("ResumeButton"));
  h.Frames(1);
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
  EXPECT_EQ(music->pitch, 1.0f);
}

TEST_F(PauseMenuTest, EveryGameTimeWaitHoldsUntilResumed) {
  LoadLevel(SharedLevel("Stego", 900));
  StartPlay(7);
  // A streak banner and a power-up growing, then an answer being judged.
  problem().Streak = 2;
  h.random.Ints(10);  // the streak's roar, drawn before the next problem
  NextProblemWithPowerUp(PowerUp::Bonus, 3);
  Type("56");
  AfterFeedback();
  h.Frames(10);
  ASSERT_NE(h.Find("StreakBanner"), nullptr);
  ASSERT_NE(h.Find("PowerUp"), nullptr);
  NextProblem(4);
  Type("24");
  ASSERT_TRUE(problem().isValidating);
  OpenPause();
  ASSERT_TRUE(h.Shown("ResumeButton"));

  auto snapshot = [&] {
    std::vector<std::string> s = {h.Text("ScoreText"), h.Text("TopScoreText"),
                                  h.Text("ProblemText"), std::to_string(barWidth())};
    s.push_back(std::to_string(h.Find("StreakBanner")->transform.scale.x));
    s.push_back(std::to_string(h.Find("PowerUp")->transform.scale.x));
    return s;
  };
  auto before = snapshot();
  double clock = h.engine.clock().time();
  h.Frames(900);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(problem().isValidating);
  EXPECT_EQ(h.engine.clock().time(), clock);
  EXPECT_EQ(icons(), 3);

  ASSERT_TRUE(h.Press("ResumeButton"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
  EXPECT_FALSE(timer()->isPaused);  // scale restored first, so the timer takes the resume
  h.Frames(1);
  EXPECT_FALSE(h.engine.IsSceneLoaded(PauseMenu::kScene));
  // The answer's wait goes on from where it stood: next problem 15 frames after typing.
  ASSERT_TRUE(h.Until([&] { return !problem().isValidating; }, 30));
  EXPECT_EQ(h.Text("ProblemText"), "4 × 8 = __");
  EXPECT_EQ(h.gm.LevelScore, 8 + 100 + 500 + 8);  // each right answer scores its table, 8
  EXPECT_EQ(h.random.pendingInts(), 0u);
  EXPECT_EQ(h.random.clamped, 0);
}

TEST_F(PauseMenuTest, ResumeRestartsTheCountdownAtOnce) {
  LoadLevel(MakeLevel());
  StartPlay(7);
  h.Frames(20);
  OpenPause();
  float w = barWidth();
  h.Frames(100);
  EXPECT_FLOAT_EQ(barWidth(), w);
  ASSERT_TRUE(h.Press("ResumeButton"));
  h.Frames(1);
  EXPECT_LT(barWidth(), w);
}

TEST_F(PauseMenuTest, QuitUploadsOnceAtScale1OnTheWayToTheMainMenu) {
  LoadLevel(MakeLevel());
  StartPlay(7);
  OpenPause();
  ASSERT_TRUE(h.Press("QuitButton"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
  h.Press("QuitButton");
  h.Frames(1);
  EXPECT_EQ(uploads("MainMenu"), 1);
}

}  // namespace
}  // namespace brontix
