/*
 * Checks how taps, key presses and typed text find their way from the drawn screen to buttons, the
 * keypad and text inputs. The router works on `items`, the list a Render leaves behind, so a test
 * draws after changing the scene and before sending input. Some tests play the real game screen,
 * while others build plain boxes and fields whose listeners count what reaches them. Focus and the
 * current press live in the router and the controls, so the order of steps within a test matters.
 */
#include <functional>

#include "interface/InputRouter.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/TextInput.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class InputTest : public FrontFixture {
 protected:
  // The same router the presenter uses, so Tap, which goes through the presenter, and direct calls
  // here share one state.
  InputRouter& input = presenter.input();

  // Presses the intro panel away, then waits for an underscore in the problem text, the sign that
  // a blank is ready for a digit.
  void PlayScreen() {
    LoadGame();
    ASSERT_TRUE(h.Press("IntroPanel"));
    ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
    h.Seconds(1.5);
  }

  // A pressable box counting its presses.
  Object* Box(const std::string& name, Rect r, int* presses, Object* parent = nullptr) {
    // The listener keeps the pointer, so the counter must outlive any tap on the box.
    Object* o = h.engine.Create(name, parent);
    o->rect.Place(0, 0, r.x, r.y, r.w, r.h);
    o->Add<Image>("", Color{0.5f, 0.5f, 0.5f, 1});
    o->Add<Button>()->AddListener([presses] { ++*presses; });
    return o;
  }

  // Takes design units, not pixels, which is why a point such as (2000, 1800) is valid on a 1280 x
  // 720 canvas. Rendering first picks up objects added, hidden or changed since the last drawing.
  void TapAt(Vec2 p) {
    Render();
    input.PointerDown(p, items);
    input.PointerUp(p, items);
  }
};

TEST_F(InputTest, TappingAKeyOnScreenTypesItsDigit) {
  PlayScreen();
  std::string before = h.Text("ProblemText");  // "9 x 10 = __"
  Tap("Key7");
  h.Frames(1);
  std::string after = h.Text("ProblemText");
  // One digit fills the first blank and leaves the second: "9 x 10 = __" becomes "9 x 10 = 7_".
  EXPECT_EQ(after.substr(after.size() - 2), "7_") << before << " -> " << after;
  // The delete key clears what was typed.
  Tap("KeyC");
  h.Frames(1);
  EXPECT_EQ(h.Text("ProblemText"), before);
}

TEST_F(InputTest, PhysicalKeysPlayTheKeypadAndEscapePauses) {
  PlayScreen();
  std::string before = h.Text("ProblemText");
  Render();
  EXPECT_TRUE(input.KeyDown({KeyName::Digit, 4}, items));
  // Cutting at the old length also proves the text has not grown: "9 x 10 = __" has 11 characters,
  // so the cut starts at index 9 and must give exactly "4_".
  EXPECT_EQ(h.Text("ProblemText").substr(before.size() - 2), "4_");
  EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
  EXPECT_EQ(h.Text("ProblemText"), before);
  int paused = 0;
  h.Find("PauseButton")->Get<Button>()->AddListener([&] { ++paused; });
  EXPECT_TRUE(input.KeyDown({KeyName::Escape}, items));
  EXPECT_EQ(paused, 1);
}

TEST_F(InputTest, KeysDoNotReachTheKeypadUnderTheMenusThatCoverIt) {
  PlayScreen();
  const std::string before = h.Text("ProblemText");
  struct Case {
    const char* cover;
    std::function<void()> show;
  } cases[] = {
      {"the pause menu", [&] { ASSERT_TRUE(h.Press("PauseButton")); h.Frames(1); }},
      {"the game-over panel", [&] { h.Find("GameOverPanel")->SetActive(true); }},
  };
  // The covers pile up: nothing closes the pause menu before the game-over panel appears, so the
  // second case and the Escape below run with both showing.
  for (const Case& c : cases) {
    c.show();
    Render();
    EXPECT_FALSE(input.KeyDown({KeyName::Digit, 4}, items)) << c.cover;
    EXPECT_EQ(h.Text("ProblemText"), before) << c.cover;
    EXPECT_FALSE(input.KeyDown({KeyName::Backspace}, items)) << c.cover;
  }
  int paused = 0, resumed = 0;
  h.Find("PauseButton")->Get<Button>()->AddListener([&] { ++paused; });
  h.Find("ResumeButton")->Get<Button>()->AddListener([&] { ++resumed; });
  // The pause button is covered too: Escape closes the pause menu on top instead.
  EXPECT_TRUE(input.KeyDown({KeyName::Escape}, items));
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(resumed, 1);
}

TEST_F(InputTest, KeypadKeysWaitForTheKeypad) {
  LoadGame();  // the intro panel is still up
  std::string before = h.Text("ProblemText");
  Render();
  // Only the text is checked here, not whether the router reports the key as taken.
  input.KeyDown({KeyName::Digit, 4}, items);
  EXPECT_EQ(h.Text("ProblemText"), before);
}

TEST_F(InputTest, TheTopmostTargetTakesTheTap) {
  int under = 0, over = 0;
  Box("Under", {0, 0, 1000, 1000}, &under);
  // Made after Under, so it lies on top where the two overlap; the tap at (250, 250) is inside
  // both.
  Object* cover = Box("Over", {0, 0, 500, 500}, &over);
  struct Case {
    const char* what;
    std::function<void()> setup;
    int under, over;
  } cases[] = {
      {"a button on top", [] {}, 0, 1},
      {"a picture that takes no taps lets it through",
       [&] {
         cover->Get<Image>()->raycastTarget = false;
         cover->Get<Button>()->interactable = false;
       },
       1, 0},
      {"a panel that takes taps blocks it, even without a button of its own",
       [&] {
         cover->Get<Image>()->raycastTarget = true;
         cover->Get<Button>()->RemoveAllListeners();
         cover->Get<Button>()->interactable = false;
       },
       0, 0},
      {"a canvas group that lets taps through", [&] { cover->Add<CanvasGroup>()->blocksTaps = false; }, 1, 0},
      {"a hidden cover", [&] { cover->SetActive(false); }, 1, 0},
  };
  // The cases share the two boxes and each change carries over, so their order matters. The third
  // removes Over's listener for good, which is why its count stays 0 from there on.
  for (const Case& c : cases) {
    under = over = 0;
    c.setup();
    TapAt({250, 250});
    EXPECT_EQ(under, c.under) << c.what;
    EXPECT_EQ(over, c.over) << c.what;
  }
  under = 0;
  TapAt({1500, 1500});  // nothing there
  EXPECT_EQ(under, 0);
}

TEST_F(InputTest, ALabelOnAButtonPassesTheTapToIt) {
  int presses = 0;
  Object* b = Box("Go", {0, 0, 1000, 400}, &presses);
  Object* text = h.engine.Create("GoText", b);
  text->rect.Stretch();
  text->Add<Label>("Go!");
  Object* icon = h.engine.Create("GoIcon", b);
  icon->rect.Stretch(10, 10, 10, 10);
  icon->Add<Image>("art/ui/icon_play");  // takes taps, has no button: the button above gets it
  // The middle of the button, where both stretched children lie over it, so the press has to climb
  // from child to parent.
  TapAt({500, 200});
  EXPECT_EQ(presses, 1);
}

TEST_F(InputTest, PressAndReleaseReachHoldButtonsAndSlidingOffPressesNothing) {
  int presses = 0, downs = 0, ups = 0;
  Object* hold = Box("Hold", {0, 0, 800, 800}, &presses);
  auto* events = hold->Add<PointerEvents>();
  events->onDown.push_back([&] { ++downs; });
  events->onUp.push_back([&] { ++ups; });
  Render();
  input.PointerDown({400, 400}, items);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  // The release goes to the object that took the press, wherever the pointer is by then, or a held
  // control would never learn it was let go. A press counts only if the release is on the button
  // too.
  input.PointerUp({2000, 1500}, items);  // released elsewhere
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(presses, 0);
  TapAt({400, 400});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(ups, 2);
}

TEST_F(InputTest, TypingGoesToTheTappedInput) {
  Object* field = h.engine.Create("Name");
  field->rect.Place(0, 0, 100, 100, 1200, 200);
  field->Add<Image>("", Color{1, 1, 1, 1});
  auto* in = field->Add<TextInput>();
  // The limit counts characters, not bytes.
  in->characterLimit = 6;
  std::vector<std::string> changes;
  in->onChanged.push_back([&](const std::string& t) { changes.push_back(t); });
  input.TypeText("x", items);  // nothing focused yet
  EXPECT_EQ(in->text(), "");
  TapAt({300, 200});
  EXPECT_TRUE(in->focused);
  input.TypeText("D", items);
  input.TypeText("\xC3\xA9", items);  // é, two bytes
  input.TypeText("no", items);
  // Backspace edits the input rather than the keypad while it has the focus, a whole
  // character at a time.
  EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
  // From "Déno" the three Backspaces leave "Dén", "Dé" and "D"; the last but one removes only n,
  // and the last takes both bytes of é together.
  EXPECT_EQ(in->text(), "D\xC3\xA9n");
  EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
  EXPECT_EQ(in->text(), "D\xC3\xA9");
  EXPECT_TRUE(input.KeyDown({KeyName::Backspace}, items));
  EXPECT_EQ(in->text(), "D");
  // The literal is split because a hex escape swallows every hex digit after it, so "\xA91234567"
  // would not be é's second byte followed by digits. With D already there, é and 1234 fill the six
  // places and 567 is dropped.
  input.TypeText("\xC3\xA9" "1234567", items);
  EXPECT_EQ(in->text(), "D\xC3\xA9" "1234");  // six characters at most
  // Listeners are told the text after the limit has cut it.
  EXPECT_EQ(changes.back(), in->text());
  TapAt({2000, 1800});  // elsewhere
  EXPECT_FALSE(in->focused);
  input.TypeText("z", items);
  EXPECT_EQ(in->text(), "D\xC3\xA9" "1234");
}

TEST_F(InputTest, AFocusedInputShowsACaretAndItsPlaceholderWhenEmpty) {
  Object* field = h.engine.Create("Name");
  field->rect.Place(0, 0, 100, 100, 1200, 200);
  auto* in = field->Add<TextInput>();
  in->placeholder = "Your name";
  Render();
  auto placeholder = Pixels();
  in->placeholder = "";
  Render();
  // Measured after a Render, as PixelsOf needs, and used for both comparisons since the field
  // never moves.
  SDL_Rect r = PixelsOf("Name");
  EXPECT_GT(Compare(placeholder, Pixels(), canvas->width(), r).inside, 100);
  auto empty = Pixels();
  in->focused = true;  // the caret shows in the first half of each second
  Render();
  Diff caret = Compare(empty, Pixels(), canvas->width(), r);
  EXPECT_GT(caret.inside, 20);
  // The caret must stay within the field's own rectangle.
  EXPECT_EQ(caret.outside, 0);
}

}  // namespace
}  // namespace brontix
