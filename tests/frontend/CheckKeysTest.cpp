// The tables check from the keyboard, on the screen as drawn: digits and Enter reach the
// keypad's keys (also when "keyboard only" hides it), and nothing reaches them under the
// leave dialog.
#include <filesystem>

#include "core/AccessArrangements.h"
#include "play/TablesCheck.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class CheckKeysTest : public FrontFixture {
 protected:
  // The process id keeps test runs side by side from sharing saved arrangements.
  std::string dir = (std::filesystem::temp_directory_path() / ("brontix-keys-" + std::to_string(::getpid()))).string();
  ~CheckKeysTest() override {
    // With an error code remove_all reports failure instead of throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Looked up at each call, because Open loads the screen anew and a kept reference would outlive
  // its component.
  TablesCheck& check() { return *h.engine.FindComponent<TablesCheck>(); }
  // The arrangements are saved before the load so that the new screen can find them. Render comes
  // last because it fills items, which KeyDown needs to know what is on screen.
  void Open(bool keyboardOnly) {
    h.gm.UserID = "KEYS0001";
    h.gm.ConfigDir = dir;
    AccessArrangements a;
    a.keyboardOnly = keyboardOnly;
    AccessArrangements::Save(dir, "KEYS0001", a);
    h.Load("TablesCheck");
    ASSERT_TRUE(h.Until([&] { return check().phase == TablesCheck::Phase::Asking; }, 200));
    Render();
  }
};

TEST_F(CheckKeysTest, DigitsAndEnterAnswerEvenWithTheKeypadHidden) {
  for (bool hidden : {false, true}) {
    Open(hidden);
    InputRouter& input = presenter.input();
    const int first = check().index;
    input.KeyDown({KeyName::Enter}, items);
    EXPECT_EQ(check().phase, TablesCheck::Phase::Asking) << "nothing typed: Enter hands nothing in";
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 4}, items)) << hidden;
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 2}, items)) << hidden;
    EXPECT_EQ(h.Text("CheckAnswer"), "42");
    // One Backspace empties the whole answer, "42" to "", not just its last digit.
    EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
    EXPECT_EQ(h.Text("CheckAnswer"), "");
    EXPECT_TRUE(input.KeyDown({KeyName::Digit, 7}, items));
    EXPECT_TRUE(input.KeyDown({KeyName::Enter}, items));
    EXPECT_EQ(check().phase, TablesCheck::Phase::Pause) << hidden;
    EXPECT_EQ(check().index, first + 1);
  }
}

TEST_F(CheckKeysTest, KeysDoNotReachTheCheckUnderTheLeaveDialog) {
  Open(false);
  ASSERT_TRUE(h.Press("CheckExitButton"));
  h.Frames(1);
  // Drawn again so that items holds the dialog; the list from Open would still show the keypad
  // uncovered.
  Render();
  InputRouter& input = presenter.input();
  EXPECT_FALSE(input.KeyDown({KeyName::Digit, 4}, items));
  EXPECT_FALSE(input.KeyDown({KeyName::Enter}, items));
  EXPECT_EQ(h.Text("CheckAnswer"), "");
}

}  // namespace
}  // namespace brontix
