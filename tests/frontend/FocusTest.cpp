// The keyboard alone plays every screen: Tab and the arrows move a ring over what a tap could
// reach, in reading order; Enter and Space press; a dialog keeps the ring; Escape closes it.
#include <functional>

#include "interface/InputRouter.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/TextInput.h"
#include "tests/frontend/FrontFixture.h"

namespace brontix {
namespace {

class FocusTest : public FrontFixture {
 protected:
  std::map<std::string, int> presses;

  Object* Box(const std::string& name, Rect r, Object* parent = nullptr) {
    Object* o = h.engine.Create(name, parent);
    o->rect.Place(0, 0, r.x, r.y, r.w, r.h);
    o->Add<Image>("", Color{0.5f, 0.5f, 0.5f, 1});
    o->Add<Button>()->AddListener([this, name] { ++presses[name]; });
    return o;
  }

  // The names the ring visits for a run of keys.
  std::vector<std::string> Visit(const std::vector<KeyPress>& keys) {
    std::vector<std::string> seen;
    for (const KeyPress& k : keys) {
      Render();
      presenter.KeyDown(k);
      Object* ring = presenter.input().ring();
      seen.push_back(ring ? ring->name : "-");
    }
    return seen;
  }
};

const KeyPress kTab{KeyName::Tab}, kBackTab{KeyName::Tab, 0, true}, kRight{KeyName::Right},
    kUp{KeyName::Up}, kLeft{KeyName::Left}, kDown{KeyName::Down}, kEnter{KeyName::Enter}, kSpace{KeyName::Space}, kEscape{KeyName::Escape};

TEST_F(FocusTest, TabGoesInReadingOrderAndEnterOrSpacePresses) {
  // Two rows, made out of order; the lower row's boxes sit a little off one line.
  Box("LowRight", {1500, 200, 400, 300});
  Box("TopRight", {1500, 1500, 400, 300});
  Box("LowLeft", {200, 260, 400, 300});
  Box("TopLeft", {200, 1500, 400, 300});
  Object* off = Box("Off", {800, 800, 400, 300});
  off->Get<Button>()->interactable = false;  // not pressable: skipped
  EXPECT_EQ(Visit({kTab, kTab, kTab, kTab, kTab}),
            (std::vector<std::string>{"TopLeft", "TopRight", "LowLeft", "LowRight", "TopLeft"}));
  EXPECT_EQ(Visit({kBackTab, kUp, kLeft, kDown, kRight}),
            (std::vector<std::string>{"LowRight", "TopRight", "TopLeft", "LowLeft", "LowRight"}));
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  EXPECT_TRUE(presenter.KeyDown(kSpace));
  EXPECT_EQ(presses["LowRight"], 2);
  EXPECT_EQ(presses["Off"], 0);
}

TEST_F(FocusTest, ADialogKeepsTheRingAndEscapeClosesIt) {
  Box("Play", {200, 200, 400, 300});
  Box("Share", {1500, 200, 400, 300});
  // A dialog over everything: a full-canvas panel that takes taps, with its own buttons.
  Object* dialog = h.engine.Create("Dialog");
  dialog->rect.Stretch();
  dialog->Add<Image>("", Color{0, 0, 0, 0.5f});
  Object* ok = Box("Ok", {1000, 1000, 400, 300}, dialog);
  Object* close = Box("CloseButton", {2200, 1700, 200, 200}, dialog);
  close->Get<Button>()->AddListener([dialog] { dialog->SetActive(false); });
  // The close button sits higher up, so it comes first.
  EXPECT_EQ(Visit({kTab, kTab, kTab}), (std::vector<std::string>{"CloseButton", "Ok", "CloseButton"}));
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEscape));
  EXPECT_EQ(presses["CloseButton"], 1);
  EXPECT_FALSE(dialog->activeSelf());
  // The ring was on the dialog: it starts again on the screen under it.
  EXPECT_EQ(Visit({kTab, kTab}), (std::vector<std::string>{"Play", "Share"}));
  EXPECT_EQ(presses["Play"] + presses["Share"] + presses["Ok"], 0);
  (void)ok;
}

// A toast sliding over the ringed control hides the ring only while it covers it; a dialog
// closing gives the ring back to the control that opened it.
TEST_F(FocusTest, TheRingComesBackWhenItsControlIsUncovered) {
  Box("Play", {200, 200, 400, 300});
  Box("Share", {1500, 200, 400, 300});
  Box("Help", {900, 20, 300, 150});
  Object* toast = h.engine.Create("Toast");
  h.engine.KeepAcrossLoads(toast);
  toast->rect.Place(0, 0, 100, 100, 700, 500);
  toast->Add<Image>("", Color{1, 1, 1, 1});
  toast->SetActive(false);
  EXPECT_EQ(Visit({kTab}), (std::vector<std::string>{"Play"}));
  toast->SetActive(true);
  Render();
  presenter.KeyDown(kEnter);  // nothing under the toast is pressed
  EXPECT_EQ(presses["Play"] + presses["Share"] + presses["Help"], 0);
  toast->SetActive(false);
  Render();
  ASSERT_NE(presenter.input().ring(), nullptr);
  EXPECT_EQ(presenter.input().ring()->name, "Play");
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  EXPECT_EQ(presses["Play"], 1);

  Object* dialog = h.engine.Create("Dialog");
  dialog->rect.Stretch();
  dialog->Add<Image>("", Color{0, 0, 0, 0.5f});
  dialog->SetActive(false);
  Object* close = Box("CloseButton", {1000, 1000, 200, 200}, dialog);
  close->Get<Button>()->AddListener([dialog] { dialog->SetActive(false); });
  h.Find("Share")->Get<Button>()->AddListener([dialog] { dialog->SetActive(true); });
  EXPECT_EQ(Visit({kRight}), (std::vector<std::string>{"Share"}));
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  EXPECT_EQ(Visit({kTab}), (std::vector<std::string>{"CloseButton"}));
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  EXPECT_FALSE(dialog->activeSelf());
  Render();
  ASSERT_NE(presenter.input().ring(), nullptr);
  EXPECT_EQ(presenter.input().ring()->name, "Share");
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheControlUntilATap) {
  Box("Go", {1000, 800, 600, 400});
  Render();
  auto ringPixels = [&] {
    // The amber band just outside the box's left edge, at its middle.
    Rect band{1000 - Presenter::kRingWidth / 2, 1000, 1, 1};
    PixelRect p = view().ToPixels(band);
    return canvas->Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const uint32_t before = ringPixels();
  presenter.KeyDown(kTab);
  Render();
  EXPECT_EQ(ringPixels(), 0xFFB800u);
  presenter.PointerDown({100, 100});
  presenter.PointerUp({100, 100});
  Render();
  EXPECT_EQ(ringPixels(), before);
}

TEST_F(FocusTest, TheGameKeysPlayThePlayScreenWithoutAPointer) {
  LoadGame();
  // Enter on the ring presses the intro panel; digits then answer.
  Render();
  presenter.KeyDown(kTab);
  ASSERT_NE(presenter.input().ring(), nullptr);
  EXPECT_EQ(presenter.input().ring()->name, "IntroPanel");
  presenter.KeyDown(kEnter);
  ASSERT_TRUE(h.Until([&] { return h.Text("ProblemText").find('_') != std::string::npos; }, 300));
  h.Seconds(1.5);
  const std::string before = h.Text("ProblemText");
  Render();
  EXPECT_TRUE(presenter.KeyDown({KeyName::Digit, 7}));
  EXPECT_NE(h.Text("ProblemText"), before);
  EXPECT_TRUE(presenter.KeyDown({KeyName::Delete}));
  EXPECT_EQ(h.Text("ProblemText"), before);
  // Escape pauses; Escape again closes the pause menu.
  EXPECT_TRUE(presenter.KeyDown(kEscape));
  h.Frames(2);
  EXPECT_TRUE(h.Find("ResumeButton")->activeInHierarchy());
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEscape));
  h.Frames(2);
  Object* resume = h.Find("ResumeButton");
  EXPECT_TRUE(!resume || !resume->activeInHierarchy());
}

// Arrows go to the nearest control that way on the game's own screens.
TEST_F(FocusTest, ArrowsGoToTheNearestControlThatWay) {
  struct Case {
    const char* scene;
    const char* from;
    KeyPress key;
    std::vector<std::string> to;  // any of these
  };
  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  const std::vector<Case> cases{
      {"CreateProfile", "Red", kDown, {"CancelButton"}},
      {"CreateProfile", "Orange", kDown, {"ContinueButton"}},
      {"CreateProfile", "Red", kRight, {"Blue"}},
      {"CreateProfile", "Blue", kLeft, {"Red"}},
      {"CreateProfile", "CancelButton", kUp, {"Red", "Blue"}},
      {"CreateProfile", "CancelButton", kRight, {"ContinueButton"}},
      {"MainMenu", "PlayButton", kDown, {"LevelsButton", "TablesCheckButton"}},
      {"MainMenu", "LevelsButton", kRight, {"TablesCheckButton"}},
      {"MainMenu", "LevelsButton", kUp, {"PlayButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " from " + c.from);
    h.Load(c.scene);
    h.Frames(2);
    Render();
    InputRouter& input = presenter.input();
    for (int i = 0; i < 40 && !(input.ring() && input.ring()->name == c.from); ++i) presenter.KeyDown(kTab);
    ASSERT_NE(input.ring(), nullptr);
    ASSERT_EQ(input.ring()->name, c.from);
    presenter.KeyDown(c.key);
    ASSERT_NE(input.ring(), nullptr);
    EXPECT_NE(std::find(c.to.begin(), c.to.end(), input.ring()->name), c.to.end()) << input.ring()->name;
  }
}

// Once the keyboard is in use no screen is without a ring: a new screen, or a dialog loaded on
// top, rings its first control at once (typing reaches a field ringed so, Escape still closes);
// the dialog closing hands the ring back. After a tap a new screen waits for the first Tab.
TEST_F(FocusTest, OnceTheKeyboardIsUsedANewScreenShowsTheRingAtOnce) {
  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  InputRouter& input = presenter.input();
  auto ringed = [&] { return input.ring() ? input.ring()->name : std::string("-"); };
  auto show = [&](const char* scene, bool onTop = false) {
    onTop ? h.LoadOnTop(scene) : h.Load(scene);
    h.Frames(2);
    Render();
    return InputRouter::Focusable(items);
  };
  std::vector<Object*> order = show("MainMenu");
  ASSERT_GT(order.size(), 2u);
  EXPECT_EQ(ringed(), "-");  // no key yet
  presenter.KeyDown(kTab);
  EXPECT_EQ(ringed(), order[0]->name);

  order = show("CreateProfile");
  ASSERT_GT(order.size(), 2u);
  EXPECT_EQ(ringed(), order[0]->name);
  presenter.KeyDown(kTab);
  EXPECT_EQ(ringed(), order[1]->name);

  order = show("MainMenu");
  const std::string under = order[0]->name;
  EXPECT_EQ(ringed(), under);
  order = show("AddSchool", true);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(ringed(), order[0]->name);
  EXPECT_EQ(order[0]->name, "ASInputField");
  presenter.TypeText("Oak");
  EXPECT_EQ(h.Find("ASInputField")->Get<TextInput>()->text(), "Oak");
  EXPECT_TRUE(presenter.KeyDown(kEscape));
  h.Frames(2);
  EXPECT_FALSE(h.engine.IsSceneLoaded("AddSchool"));
  Render();
  EXPECT_EQ(ringed(), under);

  presenter.PointerDown({5, 5});
  presenter.PointerUp({5, 5});
  order = show("CreateProfile");
  EXPECT_EQ(ringed(), "-");
  presenter.KeyDown(kTab);
  EXPECT_EQ(ringed(), order[0]->name);
}

// A screen with one thing to press takes Enter at once; a toast's button comes after the
// screen's own controls.
TEST_F(FocusTest, EnterPressesTheOnlyControlAndTheToastComesLast) {
  h.Load("SplashScreen");
  int taps = 0;
  h.Find("SplashScreen")->Get<Button>()->AddListener([&] { ++taps; });
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  EXPECT_EQ(taps, 1);

  h.gm.UserName = "SAMRAPTOR";
  h.gm.UserID = "ABCDEFGH";
  h.Load("MainMenu");
  Object* kept = h.engine.Create("Floating");
  h.engine.KeepAcrossLoads(kept);
  kept->rect.Place(0.5f, 1, 0, -60, 1400, 240);
  kept->Add<Image>("", Color{1, 1, 1, 1});
  kept->Add<Button>();
  h.Frames(2);
  Render();
  std::vector<Object*> order = InputRouter::Focusable(items);
  ASSERT_GT(order.size(), 2u);
  EXPECT_EQ(order.back()->name, "Floating");
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

// The name page's job is typing: letters reach the name field without a tap, wherever the ring
// is, and the ring goes with them; a space still presses the button in the ring.
TEST_F(FocusTest, OnTheNamePageLettersAlwaysReachTheName) {
  h.Load("CreateProfile");
  h.Frames(2);
  Render();
  EXPECT_FALSE(presenter.WantsText());  // the dinosaur page has nothing to type in
  ASSERT_TRUE(h.Press("ContinueButton"));
  h.Frames(2);
  Render();
  EXPECT_TRUE(presenter.WantsText());
  auto name = [&] { return h.Find("NameText")->Get<TextInput>()->text(); };
  presenter.TypeText("m");
  EXPECT_EQ(name(), "m");
  ASSERT_NE(presenter.input().ring(), nullptr);
  EXPECT_EQ(presenter.input().ring()->name, "NameText");
  Render();
  presenter.KeyDown(kTab);  // off the field, onto the first age
  ASSERT_NE(presenter.input().ring(), nullptr);
  ASSERT_EQ(presenter.input().ring()->name, "0");
  EXPECT_TRUE(presenter.KeyDown(kSpace));
  presenter.TypeText(" ");  // the same key's text: not typing
  EXPECT_EQ(presenter.input().ring()->name, "0");
  presenter.TypeText("ia");
  EXPECT_EQ(name(), "mia");
  EXPECT_EQ(presenter.input().ring()->name, "NameText");
  for (int i = 0; i < 20 && presenter.input().ring()->name != "ContinueButton"; ++i) Render(), presenter.KeyDown(kTab);
  Render();
  EXPECT_TRUE(presenter.KeyDown(kEnter));
  h.Frames(1);
  EXPECT_EQ(h.Text("TitleText").rfind("Meet MIA", 0), 0u);
}

}  // namespace
}  // namespace brontix
