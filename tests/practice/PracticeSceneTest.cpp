// The practice screen in the headless harness, offline: what the child sees question by
// question from given fact states.
#include <gtest/gtest.h>

#include "core/FactCache.h"
#include "platform/Label.h"
#include "play/Practice.h"
#include "play/PracticeProblem.h"
#include "play/PracticeScene.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

using facts::FactBook;
// Hour 15 of day 20400, well away from midnight, so going back whole days with kDay lands squarely
// on an earlier day.
constexpr std::int64_t kToday = 20400 * FactBook::kDay + 15 * 3600;

// Seeds the fact book through Cache(), opens the scene, answers with Type() and waits with
// NextQuestion(), then checks the labels and the same cache the screen records into. Facts and
// fluencyMs have to be set before Open(), since the first question and the bar follow from them.
// The player and the clock come first of all: fact states are kept per player, and what is due
// depends on the day.
class PracticeScreen : public ::testing::Test {
 protected:
  PracticeScreen() {
    RegisterPracticeScene(h.engine);
    h.StubScene("MainMenu");
    h.gm.SetUser("REX", std::string("REXCODE1"));
    h.wall.now = kToday;
  }
  FactCache& Cache() { return *FactCache::Of(h.engine); }
  PracticeProblem& Problem() { return *h.Find("ProblemText")->Get<PracticeProblem>(); }
  Practice& Session() { return *h.Find("PracticeMode")->Get<Practice>(); }
  void Open() {
    h.Load("Practice");
    ASSERT_TRUE(h.Until([&] { return h.Shown("ProblemPanel") && Problem().open(); }, 2000));
  }
  // Types the answer on the keypad, right or one off.
  void Type(bool right) {
    const int answer = Problem().C + (right ? 0 : 1);
    // Each digit is a key press of its own, so 42 goes in as Key4 and Key2. No confirming key
    // follows.
    for (char d : std::to_string(answer)) ASSERT_TRUE(h.Press(std::string("Key") + d)) << d;
  }
  // Returns at once when a question is already open, so it can also be called before the first
  // answer.
  void NextQuestion() { ASSERT_TRUE(h.Until([&] { return Problem().open(); }, 600)); }
  Harness h;
};

TEST_F(PracticeScreen, ADueFactAnsweredInTimeThreeDaysOnSaysItIsLearned) {
  const int f = *FactBook::Index(6, 7);
  // One fast, right answer four days back gives the fact its first fast day. Today's makes the
  // second, more than three days later, which is what fluency asks for.
  Cache().Book().Record(f, {kToday - 4 * FactBook::kDay, 1800, true});
  Open();
  EXPECT_EQ(Problem().question().fact, f) << "the due fact comes first";
  EXPECT_FALSE(h.Shown("LearnedText"));
  h.Seconds(1);
  Type(true);
  EXPECT_TRUE(h.Shown("LearnedText"));
  EXPECT_EQ(h.Text("LearnedText"), "You learned 6 \u00D7 7!");
  EXPECT_EQ(Cache().Book().FluentCount(), 1);
  EXPECT_EQ(h.Text("FluentCountText"), "Fluent: 1 of 144");
  EXPECT_EQ(Cache().pending().size(), 0u) << "kept with the session until it ends";
}

TEST_F(PracticeScreen, TheBarFillsGentlyAndRunningOutCostsNothing) {
  Open();
  EXPECT_EQ(h.Find("Lives"), nullptr);
  EXPECT_EQ(h.Find("ProgressContainer"), nullptr) << "no shrinking timer";
  Object* fill = h.Find("FluencyFill");
  const float start = fill->rect.sizeDelta.x;
  h.Seconds(1.5);
  EXPECT_GT(fill->rect.sizeDelta.x, start);
  EXPECT_LT(fill->rect.sizeDelta.x, Practice::kBarWidth);
  h.Seconds(10);
  EXPECT_FLOAT_EQ(fill->rect.sizeDelta.x, Practice::kBarWidth);
  EXPECT_TRUE(Problem().open()) << "the question waits for the child";
  // A slow right answer to a fact never asked: not placed, no fast day, waiting to be taught.
  const int f = Problem().question().fact;
  Type(true);
  // Box 0 together with asked() tells a fact that was met but not placed from one never met.
  EXPECT_EQ(Cache().Book().at(f).box, 0);
  EXPECT_TRUE(Cache().Book().at(f).asked());
  EXPECT_TRUE(Cache().Book().at(f).fastDays.empty());
}

TEST_F(PracticeScreen, NoLimitHidesTheBar) {
  // Zero stands for no time limit, not for a limit that has already run out.
  Cache().Book().fluencyMs = 0;
  Open();
  EXPECT_FALSE(h.Shown("FluencyBar"));
}

TEST_F(PracticeScreen, AMissShowsTheAnswerAndTheFactComesBackThreeQuestionsLater) {
  // Twelve facts placed four days ago: all due now, each a review.
  for (int t = 1; t <= 12; ++t) Cache().Book().Record(*FactBook::Index(1, t), {kToday - 4 * FactBook::kDay, 1500, true});
  Open();
  const int missed = Problem().question().fact;
  Type(false);
  EXPECT_FALSE(Problem().open());
  const std::string shown = h.Text("ProblemText");
  // The underscore marks the gap in an open question; after a miss the answer fills it.
  EXPECT_EQ(shown.find('_'), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::to_string(Problem().C)), std::string::npos) << shown;
  // A placed fact drops to box 1, not to the 0 of facts that were never placed.
  EXPECT_EQ(Cache().Book().at(missed).box, 1);
  for (int i = 0; i < 3; ++i) {
    NextQuestion();
    Type(true);
  }
  NextQuestion();
  EXPECT_EQ(Problem().question().fact, missed) << "asked again as the fourth question after the miss";
}

TEST_F(PracticeScreen, TheSummaryCountsFactsPractisedNewFactsAndFluentOnes) {
  Open();
  int asked = 0;
  // The bound of 40 makes a session that never ends fail the check below instead of looping for
  // ever.
  while (!h.Shown("PracticeSummary") && asked < 40) {
    NextQuestion();
    Type(true);
    ++asked;
    // No question opens after the last answer, so the summary has to end the wait as well.
    h.Until([&] { return Problem().open() || h.Shown("PracticeSummary"); }, 600);
  }
  ASSERT_TRUE(h.Shown("PracticeSummary"));
  h.Frames(1);
  EXPECT_GE(asked, 20);
  EXPECT_LE(asked, 30);
  // A new player's first session is a sweep: every fact met for the first time.
  EXPECT_EQ(h.Text("SummaryPractised"), "Facts practised: 24");
  EXPECT_EQ(h.Text("SummaryNew"), "New facts met: 24");
  // All the answers were right, yet one session gives a fact only one fast day.
  EXPECT_EQ(h.Text("SummaryFluent"), "Fluent facts: 0 of 144");
  EXPECT_EQ(h.Text("SummaryMeaning"), "Fluent: fast and right on days at least 3 days apart.");
  EXPECT_TRUE(h.Shown("UnsavedText")) << "offline: the answers wait on the device";
  ASSERT_EQ(Cache().pending().size(), 1u);
  EXPECT_EQ(Cache().pending()[0].answers.size(), static_cast<size_t>(asked));
  ASSERT_TRUE(h.Press("SummaryDone"));
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
}

}  // namespace
}  // namespace brontix
