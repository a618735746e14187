// The tables check from the keyboard, on the screen as drawn: digits and Enter reach the
// keypad's keys (also when "keyboard only" hides it), and nothing reaches them under the
// leave dialog.
#include <filesystem>

#include "core/AccessArrangements.h"
#include "play/TablesCheck.h"
#include "play/TablesCheckForm.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

// Drives the tables check through the input router and compares phase, question index and typed
// answer after the keys. Open stores the arrangements, loads the scene, waits for the first
// question and renders; keys then go to the router together with the items from that render. The
// router judges a key by those items, so a test that brings up a dialog or waits for another phase
// renders again before it sends more keys or looks at the ring.
class CheckKeysTest : public FrontFixture {
 protected:
  TablesCheck& check() { return *h.engine.FindComponent<TablesCheck>(); }
  void Open(bool keyboardOnly) {
    AccessArrangements a;
    a.keyboardOnly = keyboardOnly;
    Open(a);
  }
  // The arrangements are saved under the same user and folder the game is given, before the scene
  // loads. The return type must stay void, since ASSERT_TRUE does not compile in a function that
  // returns a value.
  void Open(const AccessArrangements& a) {
    h.gm.UserID = "KEYS0001";
    h.gm.ConfigDir = configDir;
    AccessArrangements::Save(configDir, "KEYS0001", a);
    h.Load("TablesCheck");
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 200));
    Render();
  }
};

TEST_F(CheckKeysTest, DigitsAndEnterAnswerEvenWithTheKeypadHidden) {
  for (bool hidden : {false, true}) {
    Open(hidden);
    InputRouter& input = presenter.input();
    // Read afresh after each load, so the test holds whatever index the check starts from.
    const int first = check().index;
    input.KeyDown({KeyName::Enter}, items);
    EXPECT_EQ(check().phase, TablesCheck::Phase::Asking) << "nothing typed: Enter hands nothing in";
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 4}, items)) << hidden;
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 2}, items)) << hidden;
    EXPECT_EQ(h.Text("CheckAnswer"), "42");
    // One Backspace clears the whole answer: "42" becomes "", not "4".
    EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
    EXPECT_EQ(h.Text("CheckAnswer"), "");
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 7}, items));
    EXPECT_TRUE(input.KeyDown({KeyName::Enter}, items));
    EXPECT_EQ(check().phase, TablesCheck::Phase::Pause) << hidden;
    // The index moves on as the answer is handed in, so it already points at the next question
    // during the pause.
    EXPECT_EQ(check().index, first + 1);
  }
}

TEST_F(CheckKeysTest, KeysDoNotReachTheCheckUnderTheLeaveDialog) {
  Open(false);
  ASSERT_TRUE(h.Press("CheckExitButton"));
  // The frame and the render put the dialog into the items; with the earlier ones the keypad would
  // still count as uncovered.
  h.Frames(1);
  Render();
  InputRouter& input = presenter.input();
  EXPECT_FALSE(input.KeyDown({KeyName::Digit, 4}, items));
  EXPECT_FALSE(input.KeyDown({KeyName::Enter}, items));
  EXPECT_EQ(h.Text("CheckAnswer"), "");
}

// Where the ring may go in the check: only controls one can see, all of them uncovered.
std::vector<std::string> RingStops(const std::vector<ShownItem>& items) {
  std::vector<std::string> names;
  // Keeps the order Focusable gives, so comparing with a list checks the order of the stops as
  // well as which they are.
  for (Object* o : InputRouter::Focusable(items)) names.push_back(o->name);
  return names;
}

// Alpha is left out of the comparison, so a ring of any opacity counts.
bool RingDrawn(const DrawFrame& frame) {
  for (const DrawCommand& c : frame.commands)
    if (c.kind == DrawCommand::Kind::Rect && c.color.r == Presenter::kRing.r && c.color.g == Presenter::kRing.g &&
        c.color.b == Presenter::kRing.b)
      return true;
  return false;
}

TEST_F(CheckKeysTest, TheReadyCardLeavesNoKeyInTheRing) {
  Open(false);
  InputRouter& input = presenter.input();
  // The wait at the top of each pass sits out the pause after the previous answer. No wait follows
  // the last pass, so its Enter alone must bring the Ready phase.
  for (int q = 0; q < TablesCheckForm::kPractice; ++q) {
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 400));
    Render();
    input.KeyDown({KeyName::Digit, 1}, items);
    input.KeyDown({KeyName::Enter}, items);
  }
  ASSERT_EQ(check().phase, TablesCheck::Phase::Ready);
  h.Frames(1);
  Render();
  EXPECT_EQ(RingStops(items), (std::vector<std::string>{"CheckExitButton", "StartButton"}));
}

TEST_F(CheckKeysTest, AHiddenKeypadIsNoPlaceForTheRing) {
  Open(true);
  // A search limited to position 0 makes this a test of the beginning of the name.
  for (const std::string& stop : RingStops(items)) EXPECT_EQ(stop.rfind("Key", 0), std::string::npos) << stop;
}

TEST_F(CheckKeysTest, EnterHandsInWhereverTheRingIs) {
  Open(false);
  InputRouter& input = presenter.input();
  const int first = check().index;
  input.KeyDown({KeyName::Digit, 3}, items);
  input.KeyDown({KeyName::Digit, 0}, items);
  // The ring onto a key of the keypad, then Enter.
  for (int i = 0; i < 20 && !(input.ring() && input.ring()->name.rfind("Key", 0) == 0); ++i)
    input.KeyDown({KeyName::Tab}, items);
  ASSERT_NE(input.ring(), nullptr);
  EXPECT_TRUE(input.KeyDown({KeyName::Enter}, items));
  EXPECT_EQ(check().phase, TablesCheck::Phase::Pause);
  EXPECT_EQ(check().index, first + 1);
  // The answer stays on show during the pause, so a digit added by the ringed key would be seen
  // here.
  EXPECT_EQ(h.Text("CheckAnswer"), "30") << "handed in as typed, no key pressed";
}

// Between questions Enter hands nothing in; with the Next arrangement it goes on, wherever the
// ring is, as the Next button would.
TEST_F(CheckKeysTest, EnterAfterHandingInGoesOnOnlyWithTheNextArrangement) {
  for (bool next : {true, false}) {
    SCOPED_TRACE(next ? "Next arrangement" : "the usual pause");
    AccessArrangements a;
    a.nextButton = next;
    Open(a);
    InputRouter& input = presenter.input();
    const int first = check().index;
    // Puts the ring on a control first, so that Enter has something else it could press.
    input.KeyDown({KeyName::Tab}, items);
    input.KeyDown({KeyName::Digit, 5}, items);
    ASSERT_TRUE(input.KeyDown({KeyName::Enter}, items));
    ASSERT_EQ(check().phase, TablesCheck::Phase::Pause);
    h.Frames(1);
    Render();
    input.KeyDown({KeyName::Enter}, items);
    EXPECT_EQ(check().phase, next ? TablesCheck::Phase::Asking : TablesCheck::Phase::Pause);
    // The first Enter moved the index; going on to the next question must not move it again, so
    // both arrangements expect the same number.
    EXPECT_EQ(check().index, first + 1);
    if (next) EXPECT_EQ(h.Text("CheckAnswer"), "") << "no key typed into the next question";
  }
}

TEST_F(CheckKeysTest, EscapeOpensAndClosesTheLeaveQuestionAndTheRingStaysOnTop) {
  Open(false);
  InputRouter& input = presenter.input();
  // A ring has to exist before the dialog opens, or its absence afterwards would prove nothing.
  input.KeyDown({KeyName::Tab}, items);
  ASSERT_NE(input.ring(), nullptr);
  EXPECT_TRUE(input.KeyDown({KeyName::Escape}, items));
  h.Frames(1);
  ASSERT_TRUE(h.Shown("LeavePanel"));
  Render();
  EXPECT_FALSE(RingDrawn(frame)) << "no ring left behind the shade";
  input.KeyDown({KeyName::Tab}, items);
  ASSERT_NE(input.ring(), nullptr);
  EXPECT_TRUE(input.ring()->name == "LeaveYes" || input.ring()->name == "LeaveNo") << input.ring()->name;
  Render();
  EXPECT_TRUE(RingDrawn(frame));
  EXPECT_TRUE(input.KeyDown({KeyName::Escape}, items));
  h.Frames(1);
  EXPECT_FALSE(h.Shown("LeavePanel"));
  // Escape on the dialog means staying: the check is still the scene, and the digit below reaches
  // it again.
  EXPECT_EQ(h.Scene(), "TablesCheck");
  Render();
  EXPECT_TRUE(input.KeyDown({KeyName::Digit, 8}, items));
  EXPECT_EQ(h.Text("CheckAnswer"), "8");
}

}  // namespace
}  // namespace brontix
