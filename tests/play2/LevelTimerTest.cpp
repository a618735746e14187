// The level timer on the play screen: steps per problem, shrinking, pulse, colours, pauses,
// slow-down and time-outs.
#include <unistd.h>

#include <filesystem>

#include "core/AccessArrangements.h"
#include "core/KeptStore.h"
#include "platform/Media.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

class LevelTimerTest : public Play2Fixture {};

TEST_F(LevelTimerTest, TenSecondsGive600Then540540480StepsOverThreeRightAnswers) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  std::vector<int> steps{timer()->nTicks};
  for (int next : {3, 4, 5}) {
    AnswerRight(next);
    AfterFeedback();
    steps.push_back(timer()->nTicks);
  }
  EXPECT_EQ(steps, (std::vector<int>{600, 540, 540, 480}));
  EXPECT_FLOAT_EQ(timer()->nSeconds, 10.0f * 0.95f * 0.95f * 0.95f);
  EXPECT_FALSE(timer()->Pulsing);
}

TEST_F(LevelTimerTest, ATimeOutAfter600FramesCostsALifeAndBringsANewProblemOnly) {
  LoadLevel(MakeLevel(3, 10));
  h.gm.Score = 50;
  StartPlay(7);
  AnswerRight(3);
  AfterFeedback();
  AnswerRight(4);
  AfterFeedback();
  ASSERT_EQ(problem().Streak, 2);
  ASSERT_EQ(timer()->nTicks, 540);
  int score = h.gm.Score;

  NextProblem(6);
  h.Frames(539);
  EXPECT_EQ(icons(), 3);
  EXPECT_EQ(h.Text("ProblemText"), "4 × 8 = __");
  h.Frames(1);
  EXPECT_EQ(icons(), 2);
  EXPECT_EQ(h.Text("ProblemText"), "6 × 8 = __");
  EXPECT_EQ(h.gm.Score, score);
  EXPECT_EQ(problem().Streak, 2);
  // No right answer came: the time is not shortened, and the bar is full again.
  EXPECT_EQ(timer()->nTicks, 540);
  EXPECT_FLOAT_EQ(barWidth(), timer()->BarSize);
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

TEST_F(LevelTimerTest, BarColourRunsFromEntry0ToEntry9) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  LevelTimer& t = *timer();
  for (auto& c : t.ProgressColors) c = Color{0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) t.ProgressColors[static_cast<size_t>(i)].r = static_cast<float>(i);
  std::vector<int> seen;
  for (int f = 0; f < 599; ++f) {
    h.Frames(1);
    int index = static_cast<int>(barColor().r);
    if (seen.empty() || seen.back() != index) seen.push_back(index);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_NEAR(barWidth(), t.BarSize / 600, 1e-2);
}

TEST_F(LevelTimerTest, ShrinkingStopsAtTwoSecondsAndThePulseComesOnce) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  LevelTimer& t = *timer();
  Animator& pulse = *h.Find("ProblemText")->Get<Animator>();
  t.nSeconds = 2.1f;
  t.Reset(true);
  EXPECT_FLOAT_EQ(t.nSeconds, 2.1f * 0.95f);  // 1.995: the last shrink starts above 2
  EXPECT_EQ(t.nTicks, 60);
  EXPECT_FALSE(pulse.enabled);
  t.Reset(true);
  EXPECT_FLOAT_EQ(t.nSeconds, 2.1f * 0.95f);
  EXPECT_TRUE(t.Pulsing);
  EXPECT_TRUE(pulse.enabled);
  pulse.enabled = false;
  t.Reset(true);
  EXPECT_FALSE(pulse.enabled);  // once per level
}

TEST_F(LevelTimerTest, PausedTimerNeitherStepsNorShrinks) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  LevelTimer& t = *timer();
  h.Frames(10);
  float w = barWidth();
  t.Pause();
  h.Frames(100);
  EXPECT_FLOAT_EQ(barWidth(), w);
  t.Reset(true);
  EXPECT_FLOAT_EQ(t.nSeconds, 10);
  // Refused away from time scale 1.
  h.engine.clock().SetTimeScale(0.5f);
  t.UnPause();
  EXPECT_TRUE(t.isPaused);
  h.engine.clock().SetTimeScale(1);
  t.UnPause();
  EXPECT_FALSE(t.isPaused);
  w = barWidth();
  h.Frames(1);
  EXPECT_LT(barWidth(), w);
}

TEST_F(LevelTimerTest, SlowDownFreezesTheBarAndDoublesGameTimeWaitsInFrames) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  LevelTimer& t = *timer();

  // At time scale 1 a judged answer holds the next problem 15 frames.
  AnswerRight(3);
  int frames = 0;
  while (problem().isValidating && frames < 100) h.Frames(1), ++frames;
  EXPECT_EQ(frames, 15);
  ASSERT_FLOAT_EQ(t.nSeconds, 9.5f);

  h.Frames(30);
  t.AddTime();
  EXPECT_EQ(h.engine.clock().timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(sound("GameMusic").pitch, 0.8f);
  EXPECT_EQ(barColor(), t.ProgressColors[0]);
  float w = barWidth();
  h.Frames(120);
  EXPECT_FLOAT_EQ(barWidth(), w);

  // The same wait now takes twice the frames, and the right answer does not shrink the time.
  AnswerRight(4);
  frames = 0;
  while (problem().isValidating && frames < 100) h.Frames(1), ++frames;
  EXPECT_EQ(frames, 30);
  EXPECT_FLOAT_EQ(t.nSeconds, 9.5f);
  EXPECT_TRUE(t.isPaused);
  EXPECT_FLOAT_EQ(barWidth(), t.BarSize);  // refilled for the new problem, frozen

  // Five game seconds after it began: 600 frames in all.
  h.Frames(600 - 120 - 30 - 1);
  EXPECT_EQ(h.engine.clock().timeScale(), 0.5f);
  h.Frames(1);
  EXPECT_EQ(h.engine.clock().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(sound("GameMusic").pitch, 1.0f);
  EXPECT_FALSE(t.isPaused);
  h.Frames(1);
  EXPECT_LT(barWidth(), t.BarSize);
}

// The power-up of a new problem comes before the timer restarts: a slow-down arriving after a
// right answer already holds the timer, so that answer does not shorten the time.
TEST_F(LevelTimerTest, ASlowDownComingWithTheNextProblemKeepsTheTime) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  NextProblemWithPowerUp(PowerUp::SlowDown, 3);
  Type("56");
  AfterFeedback();
  ASSERT_EQ(h.Text("ProblemText"), "3 × 8 = __");
  EXPECT_EQ(h.engine.clock().timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(timer()->nSeconds, 10);
  EXPECT_EQ(timer()->nTicks, 600);
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

TEST_F(LevelTimerTest, ASlowDownShowsEntry0UntilTheNextStep) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  LevelTimer& t = *timer();
  h.Frames(300);  // half the bar gone
  ASSERT_NE(barColor(), t.ProgressColors[0]);
  t.AddTime();
  EXPECT_EQ(barColor(), t.ProgressColors[0]);
  h.Frames(120);
  EXPECT_EQ(barColor(), t.ProgressColors[0]);  // frozen: no step to recolour it
}

TEST_F(LevelTimerTest, ATimeOutWhileAnAnswerIsJudgedIsDropped) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  problem().isValidating = true;
  std::string before = h.Text("ProblemText");
  timer()->DoTimeOut();
  EXPECT_EQ(icons(), 3);
  EXPECT_EQ(h.Text("ProblemText"), before);
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

TEST_F(LevelTimerTest, NoTimePerProblemEndsTheLevelAtTheFirstProblem) {
  LoadLevel(MakeLevel(3, 0));
  StartPlay(7);
  EXPECT_TRUE(h.Shown("GameOverPanel"));
  EXPECT_TRUE(lives().gameOverRunning());
  h.Frames(1);
  EXPECT_EQ(h.Find("ProgressContainer"), nullptr);
}

TEST_F(LevelTimerTest, KillEndsTheCountdownAndLeavesARunningSlowDownsScale) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  timer()->AddTime();
  timer()->Kill();
  h.Frames(700);
  EXPECT_EQ(h.Find("ProgressContainer"), nullptr);
  EXPECT_EQ(h.engine.clock().timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(sound("GameMusic").pitch, 0.8f);
  EXPECT_EQ(icons(), 3);  // no time-out after it
}

// A problem time under a second times out at once; each time-out must wait a frame rather
// than start the next one inside itself without end.
TEST_F(LevelTimerTest, UnderASecondPerProblemTimesOutOncePerFrame) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  timer()->nSeconds = 0.5f;
  for (int m : {1, 2, 3}) NextProblem(m);
  timer()->Reset(false);
  EXPECT_EQ(icons(), 3);
  h.Frames(1);
  EXPECT_EQ(icons(), 2);
  h.Frames(2);
  EXPECT_EQ(icons(), 0);
  EXPECT_TRUE(lives().gameOverRunning());
}

// The tables check's "time alert" help also ticks in a level, 120 steps before the bar ends.
TEST_F(LevelTimerTest, TheTimeAlertHelpTicksTwoSecondsBeforeTheBarRunsOut) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("brontix-alert-" + std::to_string(::getpid()))).string();
  AccessArrangements a;
  a.timeAlert = true;
  h.gm.UserID = "ALERT001";
  h.gm.ConfigDir = dir;
  ASSERT_TRUE(AccessArrangements::Save(dir, "ALERT001", a));
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  auto* alert = h.Find("TimeAlert")->Get<SoundSource>();
  ASSERT_EQ(timer()->nTicks, 600);
  h.Frames(600 - 120 - timer()->tick - 1);
  EXPECT_EQ(alert->plays, 0);
  h.Frames(1);
  EXPECT_EQ(alert->plays, 1);
  EXPECT_EQ(alert->clip, "sounds/tick");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// More time: 10 s a problem become 900 or 1200 steps, the bar running out only at the last.
class MoreTimeTest : public Play2Fixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MoreTimeTest, TheBarLastsLongerByTheChosenFactor) {
  const auto [percent, steps] = GetParam();
  auto store = std::make_shared<MemoryStore>();
  h.gm.store = store;
  h.gm.UserID = "SLOWER01";
  AccessArrangements a;
  a.timePercent = percent;
  ASSERT_TRUE(AccessArrangements::Save(*store, "SLOWER01", a));
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  ASSERT_EQ(timer()->nTicks, steps);
  h.Frames(steps - timer()->tick - 1);
  EXPECT_EQ(icons(), 3);
  EXPECT_GT(barWidth(), 0);
  h.Frames(1);
  EXPECT_EQ(icons(), 2);
}

INSTANTIATE_TEST_SUITE_P(Factors, MoreTimeTest,
                         ::testing::Values(std::pair{100, 600}, std::pair{150, 900}, std::pair{200, 1200}));

TEST_F(LevelTimerTest, WithoutTheHelpThereIsNoTick) {
  LoadLevel(MakeLevel(3, 10));
  StartPlay(7);
  h.Frames(600);
  EXPECT_EQ(h.Find("TimeAlert")->Get<SoundSource>()->plays, 0);
}

}  // namespace
}  // namespace brontix
