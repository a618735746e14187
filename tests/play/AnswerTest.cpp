// Answer entry, judging and the text effects of the problem.
#include "platform/Media.h"
#include "play/Lives.h"
#include "play/Roar.h"
#include "tests/play/PlayFixture.h"

namespace brontix {
namespace {

class Answer : public PlayFixture {};

TEST_F(Answer, LeadingZeroReadsAsTheSmallerNumber) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.random.Ints(6);  // wrong-answer roar
  NextProblem(2);
  Type("05");  // reads 5, not 56
  EXPECT_FALSE(problem().Correct);
  EXPECT_EQ(incorrects()[6][7], 1);
}

TEST_F(Answer, DeleteWipesEverySlot) {
  LoadLevel(MakeLevel(1, {12}));
  StartPlay(12);
  EXPECT_EQ(h.Text("ProblemText"), "12 × 12 = ___");
  Type("14");
  EXPECT_EQ(h.Text("ProblemText"), "12 × 12 = 14_");
  ASSERT_TRUE(h.Press("KeyC"));
  EXPECT_EQ(h.Text("ProblemText"), "12 × 12 = ___");
  NextProblem(1);
  Type("144");
  EXPECT_TRUE(problem().Correct);
}

TEST_F(Answer, SlotCountFollowsTheAnswersDigits) {
  struct Case {
    int kind, table, m;
    const char* text;
  };
  const Case cases[] = {{1, 3, 3, "3 × 3 = _"},        {1, 10, 10, "10 × 10 = ___"},
                        {2, 12, 12, "12 × __ = 144"},  {2, 4, 1, "4 × _ = 4"},
                        {3, 11, 12, "132 \xC3\xB7 11 = __"}, {3, 1, 1, "1 \xC3\xB7 1 = _"}};
  LoadLevel(MakeLevel(1, {1}));
  for (const auto& c : cases) {
    h.gm.CurrentLevel.problemtypes = c.kind;
    h.gm.CurrentLevel.timestables = {c.table};
    NextProblem(c.m);
    problem().InitialiseProblem();
    EXPECT_EQ(h.Text("ProblemText"), c.text);
  }
}

TEST_F(Answer, KeysWaitWhileAnAnswerIsJudged) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  NextProblem(3);
  Type("56");
  // Deleting and typing again during the 0.25 s must not judge the same problem twice.
  ASSERT_TRUE(h.Press("KeyC"));
  Type("56");
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = 56");
  AfterFeedback();
  EXPECT_EQ(h.gm.LevelScore, 8);
  EXPECT_EQ(corrects()[6][7], 1);
  EXPECT_EQ(h.Text("ProblemText"), "3 × 8 = __");
  h.Frames(30);
  EXPECT_EQ(h.Text("ProblemText"), "3 × 8 = __");
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

// A wrong answer right after a right one shows the cross alone, not over the tick.
TEST_F(Answer, TheNextFeedbackReplacesTheLast) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  NextProblem(3);
  Type("56");
  AfterFeedback();
  ASSERT_EQ(h.Text("ProblemText"), "3 × 8 = __");
  ASSERT_TRUE(h.Shown("PositiveFeedback"));  // still fading out
  h.random.Ints(6);                          // the roar of a wrong answer
  NextProblem(4);
  Type("11");
  h.Frames(2);
  EXPECT_FALSE(h.Shown("PositiveFeedback"));
  EXPECT_TRUE(h.Shown("NegativeFeedback"));
}

// After a miss the right fact shows, with what was typed beside it, for every kind of problem,
// long enough to be read (the level's clock waits meanwhile).
TEST_F(Answer, AMissShowsTheRightFactAndWhatWasTyped) {
  struct Case {
    int kind, table, m;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{1, 7, 7, "50", "7 × 7 = 49 · you wrote 50"},
                        {1, 10, 4, "41", "4 × 10 = 40 · you wrote 41"},
                        {2, 8, 7, "6", "8 × 7 = 56 · you wrote 6"},
                        {3, 6, 9, "8", "54 \xC3\xB7 6 = 9 · you wrote 8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    LoadLevel(MakeLevel(c.kind, {c.table}));
    StartPlay(c.m);
    h.random.Ints(6);  // wrong-answer roar
    Type(c.typed);
    EXPECT_EQ(h.Text("ProblemText"), c.shown);
    EXPECT_EQ(h.TextColor("ProblemText"), problem().IncorrectColor);
    h.Seconds(1.5);
    EXPECT_EQ(h.Text("ProblemText"), c.shown) << "gone before a child could read it";
  }
}

TEST_F(Answer, KeysBeforeTheFirstProblemDoNothing) {
  LoadLevel(MakeLevel(1, {8}));
  NextProblem(7);
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return key("KeyC").KeyActive; }, 120));
  ASSERT_TRUE(problem().D.empty());
  ASSERT_TRUE(h.Press("KeyC"));
  ASSERT_TRUE(h.Press("Key0"));
  EXPECT_EQ(h.Text("ProblemText"), "");
  EXPECT_EQ(h.gm.LevelScore, 0);
  EXPECT_EQ(corrects(), Grid{});
  ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 30));
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");
}

TEST_F(Answer, AnswerTimeCountsFromTheProblemsStart) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.Seconds(1.5);
  NextProblem(3);
  Type("56");
  EXPECT_NEAR(problem().QTime, 1.5, 1e-6);
  EXPECT_GE(h.gm.CorrectTimes[6][7], 149);
  EXPECT_LE(h.gm.CorrectTimes[6][7], 150);
}

TEST_F(Answer, FadeInRisesToOpaqueAndNeverBeyond) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  std::vector<float> alphas;
  NextProblem(3);
  problem().InitialiseProblem();
  for (int f = 0; f < 12; ++f) {
    alphas.push_back(h.TextColor("ProblemText").a);
    h.Frames(1);
  }
  const std::vector<float> expected = {0, 0.1f, 0.3f, 0.6f, 1, 1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(alphas.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5) << i;
  EXPECT_FALSE(problem().FadeRoutine.running());
}

TEST_F(Answer, AJudgedColourStaysThoughTheFadeWasRunning) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  NextProblem(3);
  Type("56");  // at once, while the fade-in is still going
  h.Frames(5);
  EXPECT_EQ(h.TextColor("ProblemText"), problem().CorrectColor);
}

TEST_F(Answer, RoarsAreSilentInFocusMode) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  ASSERT_NE(h.Find("Roar")->Get<Roar>()->R, nullptr);
  SoundSource& roar = *h.Find("Roar")->Get<SoundSource>();
  int before = roar.plays;
  h.random.Ints(6);
  NextProblem(2);
  Type("11");
  EXPECT_EQ(roar.plays, before + 1);
  AfterFeedback();

  h.gm.isFocus = true;
  h.random.Ints(6);  // still drawn in focus mode
  NextProblem(2);
  Type("11");
  EXPECT_EQ(roar.plays, before + 1);
  EXPECT_EQ(h.random.pendingInts(), 3u);  // the next problem's draws wait for the feedback
}

// Game over removes the level timer; the play screen then asks and judges nothing more.
TEST_F(Answer, OnceTheTimerIsGoneNoNextProblemComes) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.random.Ints(6);
  NextProblem(3);
  Type("11");
  h.engine.Destroy(h.Find("ProgressContainer"));
  EXPECT_EQ(incorrects()[6][7], 1);  // the losing answer is still recorded
  AfterFeedback();
  h.Frames(5);
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = 56 · you wrote 11");
  EXPECT_EQ(h.random.pendingInts(), 3u);  // no next problem was made
}

TEST_F(Answer, OnceTheTimerIsGoneAnAnswerIsNotJudged) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.engine.Destroy(h.Find("ProgressContainer"));
  h.Frames(1);
  Type("56");
  h.Frames(20);
  EXPECT_EQ(corrects(), Grid{});
  EXPECT_EQ(h.gm.LevelScore, 0);
}

TEST_F(Answer, PulseSwitchesTheAnimationOn) {
  LoadLevel(MakeLevel(1, {8}));
  Animator& pulse = *h.Find("ProblemText")->Get<Animator>();
  EXPECT_FALSE(pulse.enabled);
  problem().PulseText();
  EXPECT_TRUE(pulse.enabled);
}

TEST_F(Answer, UnknownKindOrNoValidTableMakesNoProblem) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.gm.CurrentLevel.problemtypes = 5;
  h.random.Ints(1);
  problem().InitialiseProblem();
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");

  h.gm.CurrentLevel.problemtypes = 1;
  h.gm.CurrentLevel.timestables = {0, 13};
  h.random.Ints(1);
  problem().InitialiseProblem();
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");
  EXPECT_EQ(h.random.pendingInts(), 0u);

  // Only the valid tables are drawn from.
  h.gm.CurrentLevel.timestables = {13, 6, -1};
  h.random.Ints(1, 0, 4);
  problem().InitialiseProblem();
  EXPECT_EQ(h.Text("ProblemText"), "4 × 6 = __");
  EXPECT_EQ(h.random.clamped, 0);
}

// On a screen that has lives, a wrong answer takes one online and none once the problem is
// offline.
TEST_F(Answer, AWrongAnswerTakesNoLifeOffline) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  const auto& lives = h.Find("Lives")->Get<Lives>()->LifeArray;
  ASSERT_EQ(lives.size(), 5u);
  h.random.Ints(6);  // wrong-answer roar
  NextProblem(3);
  Type("55");
  EXPECT_EQ(lives.size(), 4u);
  AfterFeedback();

  problem().isOffline = true;
  h.random.Ints(6);
  NextProblem(4);
  Type("23");
  EXPECT_FALSE(problem().Correct);
  EXPECT_EQ(incorrects()[2][7], 1);  // judged and recorded all the same
  AfterFeedback();
  EXPECT_EQ(h.Text("ProblemText"), "4 × 8 = __");
  EXPECT_EQ(lives.size(), 4u);
}

TEST_F(Answer, PowerUpRollComesFirstAndOneInProbabilityBringsOne) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  problem().PowerUpProbability = 1;
  problem().PowerUp = nullptr;
  h.random.Ints(0, 2, 0, 5);  // roll, power-up kind, table index, multiplier
  problem().InitialiseProblem();
  EXPECT_EQ(h.Text("ProblemText"), "5 × 8 = __");
  EXPECT_EQ(h.random.pendingInts(), 0u);

  // Offline the roll is drawn but nothing more comes of it.
  problem().isOffline = true;
  h.random.Ints(0, 0, 6);
  problem().InitialiseProblem();
  EXPECT_EQ(h.Text("ProblemText"), "6 × 8 = __");
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

}  // namespace
}  // namespace brontix
