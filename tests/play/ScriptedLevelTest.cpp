// A level played through the keypad with every problem scripted.
#include <algorithm>

#include "interface/Layout.h"
#include "platform/Label.h"
#include "tests/play/PlayFixture.h"

namespace brontix {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: with x 0 and
// width 10 against x 10, the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ScriptedLevel : public PlayFixture {};

TEST_F(ScriptedLevel, KeysAppearInOrderThenTheFirstProblem) {
  LoadLevel(MakeLevel(1, {8}));
  NextProblem(7);
  ASSERT_TRUE(h.Press("IntroPanel"));

  const std::vector<std::string> names = {"Key1", "Key2", "Key3", "Key4", "Key5", "Key6",
                                          "Key7", "Key8", "Key9", "Key0", "KeyC", "KeyBlank"};
  std::vector<std::string> order;
  std::vector<uint64_t> frames;
  // Looks before it steps, so a key that is already active when the press returns is noted with
  // that frame. Eleven keys six frames apart span 60 frames, which fits in the limit of 90.
  for (int f = 0; f < 90 && problem().D.empty(); ++f) {
    // Each key is noted only once, with the first frame it was seen active. KeyBlank is in the
    // list so that it would show up in the order if it ever came on.
    for (const auto& n : names)
      if (key(n).KeyActive && std::find(order.begin(), order.end(), n) == order.end()) {
        order.push_back(n);
        frames.push_back(h.engine.clock().frame());
      }
    h.Frames(1);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Key1", "Key2", "Key3", "Key4", "Key5", "Key6",
                                             "Key7", "Key8", "Key9", "Key0", "KeyC"}));
  ASSERT_EQ(frames.size(), 11u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 6u) << i;
  EXPECT_EQ(key("Key0").KeyValue, 0);
  EXPECT_EQ(key("KeyC").KeyValue, CalcKey::kDelete);
  EXPECT_EQ(h.Text("KeyC"), "C");
  EXPECT_EQ(h.Text("Key7"), "7");
  EXPECT_FALSE(key("KeyBlank").KeyActive);
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

TEST_F(ScriptedLevel, RightAndWrongAnswersScoreRecordAndCostLives) {
  LoadLevel(MakeLevel(1, {8}));
  // Starting at 100 keeps the total away from zero, so the whole penalty shows there (108 - 20 =
  // 88) while the level's score stops at 0.
  h.gm.Score = 100;
  StartPlay(7);
  ASSERT_EQ(h.Text("ProblemText"), "7 × 8 = __");

  // The next problem's draws are queued before the last digit is typed, since judging that digit
  // leads on to the next problem.
  NextProblem(3);
  Type("5");
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = 5_");
  Type("6");
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = 56");
  EXPECT_TRUE(problem().Correct);
  EXPECT_TRUE(problem().isValidating);
  EXPECT_EQ(h.TextColor("ProblemText"), problem().CorrectColor);
  EXPECT_EQ(h.gm.LevelScore, 8);
  EXPECT_EQ(h.gm.Score, 108);
  // The grids are indexed by multiplier - 1 and then table - 1, so 7 × 8 is [6][7].
  EXPECT_EQ(corrects()[6][7], 1);
  AfterFeedback();
  EXPECT_FALSE(problem().isValidating);
  EXPECT_EQ(h.Text("ProblemText"), "3 × 8 = __");

  // Wrong: the roar number is drawn before the next problem's draws.
  h.random.Ints(7);
  NextProblem(9);
  // The answer is 24. A wrong answer is judged only when every slot is filled, so it needs two
  // digits as well.
  Type("42");
  EXPECT_FALSE(problem().Correct);
  EXPECT_EQ(h.TextColor("ProblemText"), problem().IncorrectColor);
  EXPECT_EQ(h.gm.LevelScore, 0);  // 8 - 20, never below 0
  EXPECT_EQ(h.gm.Score, 88);
  EXPECT_EQ(incorrects()[2][7], 1);
  EXPECT_EQ(corrects()[2][7], 0);
  AfterFeedback();
  EXPECT_EQ(h.Text("ProblemText"), "9 × 8 = __");
  EXPECT_EQ(problem().Streak, 0);
  EXPECT_EQ(h.random.pendingInts(), 0u);
  EXPECT_EQ(h.random.clamped, 0);
}

TEST_F(ScriptedLevel, StreakBonusesAndTheCountStartsOver) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(1);

  // Four right, one wrong, then eighteen right: milestones at 3, 5, 10, 15 and 3 again.
  auto answer = [&](bool right, int bonusExpected, int nextM) {
    int before = h.gm.LevelScore;
    if (!right) h.random.Ints(6);            // the wrong-answer roar
    if (bonusExpected) h.random.Ints(11);    // the milestone roar
    NextProblem(nextM);
    // Read before typing, because by the end of the feedback the next problem has replaced it.
    int m = problem().A;
    // Zeros in every slot are sure to be wrong, as no product of 1 to 12 is 0, and there are just
    // enough of them to be judged.
    Type(right ? std::to_string(problem().C) : std::string(problem().D.size(), '0'));
    AfterFeedback();
    int expected = right ? 8 + bonusExpected : -20;
    // A loss cannot exceed the points there are. The one miss comes at 4 × 8 + 100 = 132 points,
    // so here the full 20 is taken.
    EXPECT_EQ(h.gm.LevelScore - before, std::max(expected, -before)) << "after m " << m;
  };
  for (int n = 1; n <= 4; ++n) answer(true, n == 3 ? 100 : 0, n + 1);
  answer(false, 0, 6);
  // Indexed by the number of right answers since the miss, so slot 0 is unused. The 100 at 18 is
  // the third answer after the count started over at 15.
  const int bonus[19] = {0, 0, 0, 100, 0, 200, 0, 0, 0, 0, 500, 0, 0, 0, 0, 1000, 0, 0, 100};
  for (int n = 1; n <= 18; ++n) {
    // The remainder keeps the multiplier within 1 to 12: after n = 12 it goes back to 1.
    answer(true, bonus[n], n % 12 + 1);
    if (n == 15) h.Seconds(1.2);  // the 15 banner grows and goes before the count starts over
  }
  EXPECT_EQ(h.random.pendingInts(), 0u);
  EXPECT_EQ(h.random.clamped, 0);
}

TEST_F(ScriptedLevel, RightAnswersWhileTheFifteenBannerGrowsAreLostFromTheCount) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(1);
  auto right = [&](bool milestone, int nextM) {
    if (milestone) h.random.Ints(11);
    NextProblem(nextM);
    Type(std::to_string(problem().C));
    AfterFeedback();
  };
  for (int n = 1; n <= 15; ++n) right(n == 3 || n == 5 || n == 10 || n == 15, n % 12 + 1);
  right(false, 2);
  right(false, 3);  // both while the 15 banner is still growing
  // The count is not reset on reaching 15 but only when the banner goes, so answers 16 and 17 are
  // still added first.
  EXPECT_EQ(problem().Streak, 17);
  h.Seconds(1.0);
  EXPECT_EQ(problem().Streak, 0);  // the banner has gone and took the two with it
  right(false, 4);
  right(false, 5);
  // Taken just before the third answer of the new count, so the difference holds that answer's 8
  // points and the bonus alone.
  int before = h.gm.LevelScore;
  right(true, 6);
  EXPECT_EQ(h.gm.LevelScore - before, 8 + 100);
}

TEST_F(ScriptedLevel, StreakBannerGrowsInItsOwnSpotClearOfTheKeysAndGoes) {
  LoadLevel(MakeLevel(1, {2}));
  StartPlay(1);
  for (int n = 1; n <= 3; ++n) {
    if (n == 3) h.random.Ints(10);
    NextProblem(n + 1);
    Type(std::to_string(problem().C));
    AfterFeedback();
  }
  Object* banner = h.Find("BannerSpot")->FindChild("StreakBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(h.Text("StreakBanner"), "3 Correct Streak!");
  EXPECT_EQ(banner->Get<Label>()->color, problem().StreakColors[0]);
  // At its largest it lies clear of every key, the question and the timer.
  const Rect full = Layout::RectOf(h.engine, *banner);
  for (const char* clear : {"CalculatorCavvas", "ProblemPanel", "ProgressContainer", "PauseButton"})
    EXPECT_FALSE(Overlap(full, Layout::RectOf(h.engine, *h.Find(clear)))) << clear;
  // Up from 0.4 a frame at a time to its full size, held there to be read, then gone.
  std::vector<float> sizes;
  // The banner is looked up again before each read, because the pointer must not be used once the
  // banner has gone. The limit of 200 ends the loop if it never goes.
  while (h.Find("BannerSpot")->FindChild("StreakBanner") && sizes.size() < 200) {
    sizes.push_back(banner->transform.scale.x);
    h.Frames(1);
  }
  EXPECT_FLOAT_EQ(sizes.front(), 0.4f);
  EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), 1.0f);
  // Counts the frames at exactly full size, which are the ones in which it can be read.
  EXPECT_GE(std::count(sizes.begin(), sizes.end(), 1.0f), 50);
}

// Two milestones close together: the second banner waits for the first to go.
TEST_F(ScriptedLevel, StreakBannersQueueRatherThanOverlap) {
  LoadLevel(MakeLevel(1, {2}));
  StartPlay(1);
  int shownAtOnce = 0;
  std::vector<std::string> said;
  // Run once per frame, it keeps the largest number of banners seen together and the texts in the
  // order they came. A text is added only when it differs from the last, so one banner seen over
  // many frames counts once.
  auto look = [&] {
    int now = 0;
    for (auto& c : h.Find("BannerSpot")->children())
      if (!c->destroyed() && c->activeSelf() && c->name == "StreakBanner") {
        ++now;
        const std::string text = c->Get<Label>()->text;
        if (said.empty() || said.back() != text) said.push_back(text);
      }
    shownAtOnce = std::max(shownAtOnce, now);
  };
  for (int n = 1; n <= 5; ++n) {
    if (n == 3 || n == 5) h.random.Ints(10);
    NextProblem(n % 12 + 1);
    Type(std::to_string(problem().C));
    // Steps through the feedback frame by frame instead of calling AfterFeedback, so that no frame
    // with two banners could slip by unseen.
    for (int f = 0; f < 15; ++f) look(), h.Frames(1);
  }
  for (int f = 0; f < 300; ++f) look(), h.Frames(1);
  EXPECT_EQ(shownAtOnce, 1);
  // The second banner must still come after its wait, and not be dropped.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "3 Correct Streak!");
}

TEST_F(ScriptedLevel, EveryKindRecordsTheMultiplierAndTable) {
  LoadLevel(MakeLevel(4, {8}));
  // A mixed level draws the kind as well, so StartPlay, which queues the draws of a single-kind
  // level, would not fit here.
  NextMixed(2, 7);
  ASSERT_TRUE(h.Press("IntroPanel"));
  ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 120));
  EXPECT_EQ(h.Text("ProblemText"), "8 × _ = 56");

  // The script runs one problem ahead: this sets up the division, while the 7 typed next answers
  // the missing factor.
  NextMixed(3, 7);
  Type("7");
  EXPECT_EQ(corrects()[6][7], 1);
  AfterFeedback();
  EXPECT_EQ(h.Text("ProblemText"), "56 \xC3\xB7 8 = _");

  NextMixed(1, 7);
  Type("7");
  EXPECT_EQ(corrects()[6][7], 2);
  AfterFeedback();
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");

  h.random.Ints(8);  // wrong-answer roar
  NextMixed(2, 7);
  Type("57");
  EXPECT_EQ(incorrects()[6][7], 1);
  AfterFeedback();

  h.random.Ints(9);
  NextMixed(3, 7);
  // The miss is recorded under the problem's own multiplier 7, not under the 6 that was typed.
  Type("6");
  EXPECT_EQ(incorrects()[6][7], 2);
  // Adding up the whole grid shows that no right answer was recorded in some other cell.
  int marked = 0;
  for (auto& row : corrects())
    for (int v : row) marked += v;
  EXPECT_EQ(marked, 2);
}

}  // namespace
}  // namespace brontix
