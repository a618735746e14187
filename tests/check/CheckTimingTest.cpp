// The check's clock in frames at 60 a second: 6 s for a question, a 3 s pause, the tick 2 s
// before the end, and the Next button standing in for the pause.
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "tests/check/CheckFixture.h"

namespace brontix {
namespace {

using Phase = TablesCheck::Phase;

// Adds only a reader for the tick's play count. Opening the check, typing, pressing Go and the
// harness h all come through CheckFixture.
class CheckTimingTest : public CheckFixture {
 protected:
  // Looks the object up afresh and reads its running count, so a test can ask before and after a
  // step and compare the two numbers.
  int TickPlays() { return h.Find("CheckTick")->Get<SoundSource>()->plays; }
};

TEST_F(CheckTimingTest, AQuestionIsOnShowForSixSecondsThenThePauseForThree) {
  Open();
  EXPECT_EQ(h.Text("KeyBlank"), "GO") << "the keypad's empty cell is the go key here";
  EXPECT_EQ(h.Find("KeyBlank")->Get<Image>()->color.a, 1);
  EXPECT_TRUE(h.Shown("PracticeBadge"));
  EXPECT_EQ(h.Text("ProblemText"), TablesCheck::QuestionText(check().form.practice[0]));
  // 359 frames and then one more close in on the change from both sides: a question that ended a
  // frame early fails the check on Asking, one that ended a frame late fails the check on Pause.
  h.Frames(359);
  EXPECT_EQ(check().phase, Phase::Asking);
  EXPECT_TRUE(h.Shown("QuestionPanel"));
  h.Frames(1);
  EXPECT_EQ(check().phase, Phase::Pause) << "360 frames are 6 s";
  EXPECT_FALSE(h.Shown("QuestionPanel"));
  // The pause names the question to come, not the one just over.
  EXPECT_EQ(h.Text("PauseText"), "Practice question 2 of 3");
  EXPECT_FALSE(h.Shown("NextButton"));
  h.Frames(179);
  EXPECT_EQ(check().phase, Phase::Pause);
  h.Frames(1);
  EXPECT_EQ(check().phase, Phase::Asking) << "180 frames are 3 s";
  EXPECT_EQ(h.Text("ProblemText"), TablesCheck::QuestionText(check().form.practice[1]));
}

TEST_F(CheckTimingTest, AQuietBarEmptiesOverTheSixSecondsUnlessMotionIsCalm) {
  struct Case {
    const char* name;
    bool calm;
  };
  // Open runs again for each case, so the bar's fill is looked up after it and never carried over
  // from the case before.
  for (const Case& c : {Case{"usual", false}, Case{"calm motion", true}}) {
    AccessArrangements a;
    a.calmMotion = c.calm;
    Open(a);
    Object* fill = h.Find("CheckCountdownFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(h.Shown("CheckCountdown"), !c.calm) << c.name;
    if (c.calm) continue;
    // The tolerance is a sixtieth of the width, which is 6 of the 360 frames: the bar may have
    // started to empty by the time it is read.
    EXPECT_NEAR(fill->rect.sizeDelta.x, TablesCheck::kCountdownWidth, TablesCheck::kCountdownWidth / 60) << c.name;
    h.Frames(180);
    EXPECT_NEAR(fill->rect.sizeDelta.x, TablesCheck::kCountdownWidth / 2, 1) << "half the time, half the bar";
    h.Frames(180);
    ASSERT_EQ(check().phase, Phase::Pause);
    // Sits out the 180 frames of the pause. The same fill object is read again after it, so the
    // bar has to be reset for a new question, not left empty.
    h.Frames(180);
    ASSERT_EQ(check().phase, Phase::Asking);
    EXPECT_NEAR(fill->rect.sizeDelta.x, TablesCheck::kCountdownWidth, TablesCheck::kCountdownWidth / 60)
        << "full again for the next question";
  }
}

TEST_F(CheckTimingTest, TheTimeAlertTicksOnceTwoSecondsBeforeTheEnd) {
  AccessArrangements a;
  a.timeAlert = true;
  Open(a);
  // One frame short of the tick: 239 of 360 frames leave 121, just over 2 s.
  h.Frames(239);
  EXPECT_EQ(TickPlays(), 0);
  h.Frames(1);
  EXPECT_EQ(TickPlays(), 1) << "frame 240 of 360: 2 s left";
  EXPECT_EQ(h.Find("CheckTick")->Get<SoundSource>()->clip, "sounds/tick");
  // Runs the last 120 frames out, so a tick repeated on each frame under 2 s would show in the
  // count.
  h.Frames(120);
  EXPECT_EQ(TickPlays(), 1);
  EXPECT_EQ(check().phase, Phase::Pause);
}

TEST_F(CheckTimingTest, WithoutTheAlertNoTick) {
  Open();
  // The whole question goes by, frame 240 included. The phase is checked first, so a count of 0
  // cannot come from a clock that stood still.
  h.Frames(360);
  EXPECT_EQ(check().phase, Phase::Pause);
  EXPECT_EQ(TickPlays(), 0);
}

TEST_F(CheckTimingTest, TheNextButtonTakesThePlaceOfThePause) {
  AccessArrangements a;
  a.nextButton = true;
  Open(a);
  h.Frames(360);
  ASSERT_EQ(check().phase, Phase::Pause);
  EXPECT_TRUE(h.Shown("NextButton"));
  // 720 frames are 12 s, four times the usual pause.
  h.Frames(180 * 4);
  EXPECT_EQ(check().phase, Phase::Pause) << "no time limit on the pause";
  ASSERT_TRUE(h.Press("NextButton"));
  EXPECT_EQ(check().phase, Phase::Asking);
  // The question itself still has its 6 s: 360 frames from the tap's own.
  h.Frames(359);
  EXPECT_EQ(check().phase, Phase::Asking);
  h.Frames(1);
  EXPECT_EQ(check().phase, Phase::Pause);
}

TEST_F(CheckTimingTest, ATimeOutKeepsWhatIsTypedAndGoHandsInEarlyWithItsTime) {
  Open();
  PassPractice();
  EXPECT_EQ(h.Text("PauseText"), "Question 1 of 25");
  EXPECT_FALSE(h.Shown("PracticeBadge"));
  EXPECT_TRUE(check().answers.empty()) << "practice answers are not scored";

  // Question 1: one digit typed, then the time runs out.
  const CheckQuestion q1 = check().Current();
  Type("4");
  // 400 frames cover the question's 360 but not the 180 of the pause as well, so just one answer
  // is stored. Its time is the question's own 6,000 ms, not the longer wait.
  h.Frames(400);
  ASSERT_EQ(check().answers.size(), 1u);
  EXPECT_EQ(check().answers[0].answer, "4");
  EXPECT_EQ(check().answers[0].ms, 6000);
  EXPECT_EQ(check().answers[0].n1, q1.n1);
  EXPECT_EQ(h.Text("PauseText"), "Question 2 of 25");

  // Question 2: the right answer, handed in after 90 frames: 1.5 s.
  WaitForQuestion();
  const std::string right = Right();
  Type(right);
  // Typing takes a frame for each digit, so the digits come off the 90: a two-digit answer leaves
  // 88 to wait. Go then falls at 90 / 60 = 1.5 s, the 1500 ms checked below.
  h.Frames(90 - static_cast<int>(right.size()));
  PressGo();
  ASSERT_EQ(check().answers.size(), 2u);
  EXPECT_EQ(check().answers[1].answer, right);
  EXPECT_TRUE(check().answers[1].Right());
  EXPECT_EQ(check().answers[1].ms, 1500);
  EXPECT_EQ(check().phase, Phase::Pause);
}

TEST_F(CheckTimingTest, GoWithNothingTypedAndDigitsBeyondThreeAreIgnored) {
  Open();
  // Go on an empty answer must leave the question open, not hand in a blank.
  PressGo();
  EXPECT_EQ(check().phase, Phase::Asking);
  // The fourth digit is dropped and the first three stay. Three are enough for the largest
  // product, 12 x 12 = 144.
  Type("1234");
  EXPECT_EQ(h.Text("CheckAnswer"), "123");
  ASSERT_TRUE(h.Press("KeyC"));
  h.Frames(1);
  EXPECT_EQ(h.Text("CheckAnswer"), "");
}

TEST_F(CheckTimingTest, EachQuestionIsReadAloudWordByWord) {
  AccessArrangements a;
  a.audio = true;
  Open(a);
  const CheckQuestion q = check().Current();
  // One source speaks all three words in turn: its clip changes from the first factor to "times"
  // to the second factor, and plays counts the words started.
  auto* voice = h.Find("CheckVoice")->Get<SoundSource>();
  EXPECT_EQ(voice->clip, "voice/number" + std::to_string(q.n1));
  EXPECT_EQ(voice->plays, 1);
  ASSERT_TRUE(h.Until([&] { return voice->plays == 2; }, 60));
  EXPECT_EQ(voice->clip, "voice/times");
  ASSERT_TRUE(h.Until([&] { return voice->plays == 3; }, 60));
  EXPECT_EQ(voice->clip, "voice/number" + std::to_string(q.n2));
  // The two waits take at most 60 frames each, so at most 320 have gone by here, fewer than the
  // question's 360. A fourth play could only be this question read again, not the next one
  // starting.
  h.Frames(200);
  EXPECT_EQ(voice->plays, 3);
  // The part above hears only the two factors this form happened to draw. Any factor from 2 to 12
  // can come up, so each needs its clip in the asset folder.
  for (int n = 2; n <= 12; ++n)
    EXPECT_TRUE(std::filesystem::exists(std::string(BRONTIX_ASSET_DIR) + "/voice/number" + std::to_string(n) + ".ogg"))
        << n;
  EXPECT_TRUE(std::filesystem::exists(std::string(BRONTIX_ASSET_DIR) + "/voice/times.ogg"));
  EXPECT_TRUE(std::filesystem::exists(std::string(BRONTIX_ASSET_DIR) + "/sounds/tick.wav"));
}

TEST_F(CheckTimingTest, KeyboardOnlyHidesTheKeypadButItsKeysStillTakeTheKeyboard) {
  AccessArrangements a;
  a.keyboardOnly = true;
  a.largeText = true;
  Open(a);
  // The keypad is made fully transparent and is still there to be found: the 7 typed below must
  // reach the answer with the group's alpha at 0.
  auto* group = h.Find("CalculatorCavvas")->Get<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0);
  Type("7");
  EXPECT_EQ(h.Text("CheckAnswer"), "7");
  EXPECT_GT(h.Find("ProblemText")->Get<Label>()->fontSize, 190) << "larger text";
  EXPECT_EQ(h.Find("CheckBackground")->Get<Image>()->color.r, 0) << "high contrast";
}

TEST_F(CheckTimingTest, ArrangementsAreEachPlayersOwn) {
  AccessArrangements a;
  a.nextButton = true;
  // Saved before the check opens, in the same folder, so arrangements read without regard to the
  // player would show up in check().access.
  ASSERT_TRUE(AccessArrangements::Save(dir.path, "OTHER999", a));
  Open();
  EXPECT_EQ(check().access, AccessArrangements{});
  EXPECT_EQ(AccessArrangements::Load(dir.path, "OTHER999"), a);
}

}  // namespace
}  // namespace brontix
