// A child who plays with the keyboard only, on the play and the practice screens as drawn: the
// keypad is not drawn, a tap where it was presses nothing, the focus ring never lands on it,
// and the keyboard's digits and Backspace answer (Enter after typing pauses nothing).
#include <filesystem>

#include "core/AccessArrangements.h"
#include "play/PracticeProblem.h"
#include "play/Problem.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class KeyboardOnlyTest : public FrontFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void Open(bool keyboardOnly) {
    h.gm.SetUser("KEYS", std::string("KEYS0001"));
    h.gm.ConfigDir = configDir;
    AccessArrangements a;
    a.keyboardOnly = keyboardOnly;
    ASSERT_TRUE(AccessArrangements::Save(configDir, "KEYS0001", a));
    if (GetParam() == "Game") {
      LoadGame();
      h.Frames(1);
      h.Press("IntroPanel");
    } else {
      h.Load("Practice");
    }
    ASSERT_TRUE(h.Until([&] { return Open(); }, 1200)) << "no question opened";
    Render();
  }
  // A question waits for its answer.
  bool Open() {
    if (auto* p = h.Find("ProblemText")->Get<Problem>()) return !p->D.empty() && !p->isValidating && !p->D[0];
    auto* q = h.Find("ProblemText")->Get<PracticeProblem>();
    return q && q->open() && !q->D[0];
  }
  int Answer() {
    if (auto* p = h.Find("ProblemText")->Get<Problem>()) return p->C;
    return h.Find("ProblemText")->Get<PracticeProblem>()->C;
  }
  bool Key(KeyPress k) { return presenter.input().KeyDown(k, items); }
};

TEST_P(KeyboardOnlyTest, TheKeypadIsNeitherDrawnTappedNorFocusedAndTheKeyboardAnswers) {
  Open(true);
  // Not drawn: the screen is the same with the keypad taken away altogether.
  const auto withPad = Pixels();
  h.Find("CalculatorCavvas")->SetActive(false);
  Render();
  EXPECT_EQ(Pixels(), withPad) << "the hidden keypad left a mark";
  h.Find("CalculatorCavvas")->SetActive(true);
  Render();

  for (Object* o : InputRouter::Focusable(items)) EXPECT_EQ(o->name.rfind("Key", 0), std::string::npos) << o->name;
  const std::string before = h.Text("ProblemText");
  Tap("Key7");
  Tap("Key1");
  h.Frames(1);
  EXPECT_EQ(h.Text("ProblemText"), before) << "a tap on a hidden key typed";

  // Questions answered from the keyboard until one of two digits shows Backspace at work.
  bool backspaced = false;
  for (int q = 0; q < 12 && !backspaced; ++q) {
    ASSERT_TRUE(h.Until([&] { return Open(); }, 1200)) << "no next question";
    Render();
    const std::string shown = h.Text("ProblemText");
    const std::string answer = std::to_string(Answer());
    if (answer.size() > 1) {
      ASSERT_TRUE(Key({KeyName::Digit, answer[0] - '0'}));
      EXPECT_NE(h.Text("ProblemText"), shown) << "the digit typed nothing";
      Key({KeyName::Enter});
      h.Frames(1);
      Render();
      EXPECT_FALSE(h.Shown("PauseMenu")) << "Enter after a digit paused the game";
      ASSERT_TRUE(Key({KeyName::Backspace}));
      EXPECT_EQ(h.Text("ProblemText"), shown) << "Backspace left a digit";
      backspaced = true;
    }
    for (char d : answer) ASSERT_TRUE(Key({KeyName::Digit, d - '0'})) << d;
    h.Frames(1);
    EXPECT_NE(h.Text("ProblemText").find(answer), std::string::npos) << shown;
    if (auto* p = h.Find("ProblemText")->Get<Problem>()) EXPECT_TRUE(p->Correct) << shown;
  }
  EXPECT_TRUE(backspaced) << "no question of two digits came";
}

TEST_P(KeyboardOnlyTest, WithoutItTheKeypadIsDrawnAndTapped) {
  Open(false);
  const std::string before = h.Text("ProblemText");
  bool keyInRing = false;
  for (Object* o : InputRouter::Focusable(items)) {
    keyInRing = keyInRing || o->name.rfind("Key", 0) == 0;
    EXPECT_NE(o->name, "KeyBlank") << "the ring stops on the empty cell";
  }
  EXPECT_TRUE(keyInRing);
  Tap("Key7");
  h.Frames(1);
  EXPECT_NE(h.Text("ProblemText"), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyboardOnlyTest, ::testing::Values("Game", "Practice"));

}  // namespace
}  // namespace brontix
