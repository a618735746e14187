// Lives on the play screen: icons, the game-over sequence, its prompt and the quit.
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

class LivesTest : public Play2Fixture {};

TEST_F(LivesTest, ThirdLostLifeStartsGameOverThePromptAfter2_6sAndATapQuitsAtScale1) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  EXPECT_EQ(icons(), 3);
  AnswerWrong(3);
  AfterFeedback();
  AnswerWrong(4);
  AfterFeedback();
  EXPECT_EQ(icons(), 1);
  EXPECT_FALSE(h.Shown("GameOverPanel"));

  // A slow-down still running when the level ends: its scale stays until the quit.
  timer()->AddTime();
  AnswerWrong(0, false);
  double start = h.engine.clock().time();
  EXPECT_EQ(icons(), 0);
  EXPECT_TRUE(h.Shown("GameOverPanel"));
  EXPECT_FALSE(h.Shown("TapText"));
  EXPECT_EQ(sound("Roar").clip, "sounds/roar0");
  // The answer that ended the level is still recorded.
  EXPECT_EQ(h.gm.Incorrects[3][7], 1);
  h.Frames(1);
  EXPECT_EQ(h.Find("ProgressContainer"), nullptr);

  // Taps before the prompt do nothing.
  ASSERT_TRUE(h.Until([&] { return h.engine.clock().time() - start > 2.5; }, 1000));
  EXPECT_FALSE(h.Shown("TapText"));
  h.Press("GameOverPanel");
  EXPECT_EQ(uploads("MainMenu"), 0);

  ASSERT_TRUE(h.Until([&] { return h.Shown("TapText"); }, 1000));
  EXPECT_NEAR(h.engine.clock().time() - start, 2.6, 1e-6);
  float alpha = h.Find("GameOverPanel")->Get<Image>()->color.a;
  EXPECT_GT(alpha, 0.5f);
  EXPECT_LT(alpha, 0.52f);
  EXPECT_EQ(h.engine.clock().timeScale(), 0.5f);

  ASSERT_TRUE(h.Press("GameOverPanel"));
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
  EXPECT_FALSE(lives().gameOverRunning());
  ASSERT_TRUE(h.Press("GameOverPanel"));  // a second tap starts no second upload
  h.Frames(2);
  EXPECT_EQ(uploads("MainMenu"), 1);
}

TEST_F(LivesTest, ThePanelIsOpaqueAfter101PassesAndStays) {
  LoadLevel(MakeLevel(1, 10));
  StartPlay(7);
  lives().InterruptGameOver();
  double start = h.engine.clock().time();
  ASSERT_TRUE(h.Until([&] { return !lives().gameOverRunning(); }, 1000));
  // 101 passes of 0.05 s, then 2 s.
  EXPECT_NEAR(h.engine.clock().time() - start, 101 * 0.05 + 2, 1e-6);
  EXPECT_GE(h.Find("GameOverPanel")->Get<Image>()->color.a, 0.99f);
  EXPECT_TRUE(h.Shown("GameOverPanel"));
  EXPECT_TRUE(h.Shown("TapText"));
}

TEST_F(LivesTest, GameOverRoarsInFocusModeToo) {
  h.gm.isFocus = true;
  LoadLevel(MakeLevel(1, 10));
  StartPlay(7);
  int plays = sound("Roar").plays;
  lives().GameOver();
  EXPECT_EQ(sound("Roar").plays, plays + 1);
  EXPECT_EQ(sound("Roar").clip, "sounds/roar0");
  lives().GameOver();  // already running: nothing new
  EXPECT_EQ(sound("Roar").plays, plays + 1);
}

TEST_F(LivesTest, ExtraLivesStopAtFive) {
  struct Case {
    int start, added, expected;
  } cases[] = {{3, 1, 4}, {4, 1, 5}, {5, 1, 5}, {3, 4, 5}, {6, 1, 6}};
  for (const Case& c : cases) {
    Harness fresh;
    RegisterPlayScenes(fresh.engine);
    fresh.gm.SetLevelParams(MakeLevel(c.start, 10));
    fresh.Load("Game");
    Lives& l = *fresh.Find("Lives")->Get<Lives>();
    for (int i = 0; i < c.added; ++i) l.AddLife();
    fresh.Frames(1);
    EXPECT_EQ(static_cast<int>(l.LifeArray.size()), c.expected) << c.start << " + " << c.added;
    EXPECT_EQ(static_cast<int>(fresh.Find("Lives")->children().size()), c.expected);
  }
}

// A shared level claiming a hundred thousand lives must not build a hundred thousand icons.
TEST_F(LivesTest, AHugeLivesCountFromAnySourceBuildsNoMoreThanTheEditorAllows) {
  for (int claimed : {100000, 2147483647, 0, -5}) {
    Harness fresh;
    RegisterPlayScenes(fresh.engine);
    fresh.gm.SetLevelParams(MakeLevel(claimed, 10));
    fresh.Load("Game");
    fresh.Frames(1);
    const int built = static_cast<int>(fresh.Find("Lives")->children().size());
    EXPECT_GE(built, 1) << claimed;
    EXPECT_LE(built, 10) << claimed;
  }
}

}  // namespace
}  // namespace brontix
