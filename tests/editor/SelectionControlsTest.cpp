/*
 * Checks the two selection controls of the editor, buttons and picture tiles, in a small scene of
 * their own. The fixture registers the scene, loads it and runs one frame, after which the
 * designed selections must show. Tests then press controls and compare picture, colour, label
 * position and state together, since a selection has to change all of them in step. Tiles are also
 * filled by hand through Refresh, using the game manager's tables.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "levels/SelectableButton.h"
#include "levels/SelectableImage.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "interface/Layout.h"
#include "interface/UiState.h"
#include "tests/harness/Harness.h"

namespace brontix {

namespace {
constexpr Color kBasic{0.9f, 0.9f, 0.9f, 1};
constexpr Color kTint{1, 0.7f, 0.1f, 1};
constexpr Color kPicked{0, 1, 0, 1};

// Two pages of buttons and one of tiles, built by hand: only their controls, no editor.
class SelectionControls : public ::testing::Test {
 protected:
  // Each page starts with its first button selected. Page B is hidden so that a press on page A
  // can be shown to leave it alone. The scene is built when Load runs it, and the frame after that
  // lets the controls take on their starting look.
  SelectionControls() {
    h.engine.RegisterScene("Controls", [this](Engine& e) {
      Object* pageA = e.Create("PageA");
      Object* pageB = e.Create("PageB");
      for (int i = 0; i < 3; ++i) Button(e, pageA, "A" + std::to_string(i), true, i == 0 ? 1 : 0);
      Button(e, pageA, "Toggle", false, 0);
      Button(e, pageB, "B0", true, 1);
      Button(e, pageB, "B1", true, 0);
      pageB->SetActive(false);
      Object* tiles = e.Create("Tiles");
      for (int i = 0; i < 3; ++i) Tile(e, tiles, i);
    });
    h.Load("Controls");
    h.Frames(1);
  }

  // Within this class the name Button means this helper, so the component has to be written as
  // ::brontix::Button.
  void Button(Engine& e, Object* page, const std::string& name, bool group, int state) {
    Object* o = e.Create(name, page);
    o->tag = SelectableButton::kTag;
    o->Add<Image>("up", kBasic);
    o->Add<::brontix::Button>();
    Object* text = e.Create("Text", o);
    // Puts the label's top offset at 30 and its bottom offset at -30, the resting values the tests
    // compare with.
    text->rect.Stretch(20, -30, 20, -30);
    text->Add<Label>(name);
    auto* b = o->Add<SelectableButton>();
    b->SelectedSprite = "down";
    b->UnselectedSprite = "up";
    b->SelectedTint = kTint;
    // True for buttons that share one choice on a page, false for a button that goes on and off by
    // itself.
    b->Toggleable = group;
    b->state = state;
  }

  // The label starts as "designed" and the picture empty, so a test can tell whether Refresh wrote
  // to them. The index selects the table entry that Refresh shows.
  void Tile(Engine& e, Object* parent, int i) {
    Object* o = e.Create("Tile" + std::to_string(i), parent);
    o->tag = SelectableImage::kTag;
    o->Add<Image>("", SelectableImage::kIdleFrame);
    Object* pic = e.Create("Image", o);
    pic->Add<Image>();
    e.Create("Text", o)->Add<Label>("designed");
    Object* inside = e.Create("Inside", pic);
    inside->Add<::brontix::Button>();  // a tap anywhere on the tile counts
    e.Create("DisplayText", pic)->Add<Label>("");
    auto* t = o->Add<SelectableImage>();
    t->SelectedColor = kPicked;
    t->SetIndex(i);
  }

  // Here and in the helpers below the name must exist in the scene, because the result of the
  // search is dereferenced unchecked.
  SelectableButton& B(const std::string& name) { return *h.engine.Find<SelectableButton>(name); }
  SelectableImage& T(int i) { return *h.engine.Find<SelectableImage>("Tile" + std::to_string(i)); }
  Image& Img(const std::string& name) { return *h.engine.Find<Image>(name); }
  float LabelTop(const std::string& name) { return h.Find(name)->FindChild("Text")->rect.OffsetMax().y; }
  void ExpectLook(const std::string& name, bool selected) {
    EXPECT_EQ(Img(name).picture, selected ? "down" : "up") << name;
    EXPECT_EQ(Img(name).color, selected ? kTint : kBasic) << name;
    EXPECT_FLOAT_EQ(LabelTop(name), selected ? SelectableButton::kSelectedLabelTop : 30) << name;
    EXPECT_EQ(B(name).state, selected ? 1 : 0) << name;
  }

  Harness h;
};

TEST_F(SelectionControls, ADesignedSelectionShowsAtStart) {
  ExpectLook("A0", true);
  ExpectLook("A1", false);
  // The label's other edges never move.
  EXPECT_FLOAT_EQ(h.Find("A0")->FindChild("Text")->rect.OffsetMin().y, -30);
}

TEST_F(SelectionControls, ASelectedLabelStaysOnTheButtonsFace) {
  // Both checks take the button's centre minus the label's, so a positive result means the label
  // sits lower. On a button 100 high it may sit 0 to 8 lower.
  const Rect button = Layout::RectOf(h.engine, *h.Find("A0"));
  const Rect label = Layout::RectOf(h.engine, *h.Find("A0")->FindChild("Text"));
  // A pressed-in nudge, not a drop to the bottom edge.
  EXPECT_LE(button.Center().y - label.Center().y, button.h * 0.08f);
  EXPECT_GE(button.Center().y - label.Center().y, 0);
}

TEST_F(SelectionControls, AnOnOffTogglePressedTwiceIsOffAgain) {
  h.Press("Toggle");
  ExpectLook("Toggle", true);
  ExpectLook("A0", true);  // toggles leave the group alone
  h.Press("Toggle");
  ExpectLook("Toggle", false);
}

TEST_F(SelectionControls, PressingTheSelectedGroupButtonChangesNothing) {
  // A group button cannot be switched off by pressing it again, unlike the toggle, so the page
  // keeps its choice.
  h.Press("A0");
  ExpectLook("A0", true);
  ExpectLook("A1", false);
}

TEST_F(SelectionControls, AGroupButtonIsLeftTheOnlySelectedOneOfItsShownPage) {
  // Switched on first so that the group press has a toggle to clear as well as A0. The effect runs
  // one way: pressing a toggle does not clear the group.
  h.Press("Toggle");
  h.Press("A2");
  for (const char* other : {"A0", "A1", "Toggle"}) ExpectLook(other, false);
  ExpectLook("A2", true);
  EXPECT_EQ(B("B0").state, 1);  // a hidden page keeps its choice
}

TEST_F(SelectionControls, ClearedLabelsTakeThePressedButtonsHorizontalOffset) {
  // Moves this label 30 to the left of the one in A2. Clearing A1 must then bring it back into
  // line, which would not show if both began at the same offset.
  h.Find("A1")->FindChild("Text")->rect.anchoredPosition.x -= 30;
  const float pressedX = h.Find("A2")->FindChild("Text")->rect.OffsetMax().x;
  h.Press("A2");
  EXPECT_FLOAT_EQ(h.Find("A1")->FindChild("Text")->rect.OffsetMax().x, pressedX);
  EXPECT_FLOAT_EQ(LabelTop("A1"), 30);
}

TEST_F(SelectionControls, TheFirstTileStartsSelectedAndAClickMovesTheSelection) {
  EXPECT_EQ(T(0).State, 1);
  EXPECT_EQ(Img("Tile0").color, kPicked);
  h.Press("Inside");  // inside Tile0's picture: Tile0 stays chosen
  EXPECT_EQ(T(0).State, 1);
  // The three tiles use the same child names, so the button is reached through its own tile and
  // not by a search of the scene.
  h.Find("Tile2")->FindDescendant("Inside")->Get<::brontix::Button>()->Press();
  EXPECT_EQ(T(0).State, 0);
  EXPECT_EQ(Img("Tile0").color, SelectableImage::kIdleFrame);
  EXPECT_EQ(T(1).State, 0);
  EXPECT_EQ(T(2).State, 1);
  EXPECT_EQ(Img("Tile2").color, kPicked);
}

TEST_F(SelectionControls, RefreshFillsATileFromItsTable) {
  // One tile is filled three times in a row, so each call must also replace what the one before it
  // wrote.
  T(1).Refresh("THEME");
  EXPECT_EQ(h.Find("Tile1")->FindChild("Image")->Get<Image>()->picture, h.gm.GetTheme(1).Background);
  EXPECT_EQ(h.Find("Tile1")->FindChild("Text")->Get<Label>()->text, h.gm.GetTheme(1).Name);
  T(1).Refresh("KEY");
  EXPECT_EQ(h.Find("Tile1")->FindChild("Image")->Get<Image>()->picture, h.gm.GetKey(1).Background);
  EXPECT_EQ(h.Find("Tile1")->FindChild("Text")->Get<Label>()->text, h.gm.GetKey(1).Name);
  T(1).Refresh("CALC");
  const Calc c = h.gm.GetCalc(1);
  Label* sample = h.Find("Tile1")->FindDescendant("DisplayText")->Get<Label>();
  // A calculator tile shows sample digits in the colour and font that its problems use.
  EXPECT_EQ(sample->text, "1234");
  EXPECT_EQ(sample->color, c.ProblemColor);
  EXPECT_EQ(sample->font, c.ProblemFont);
  EXPECT_EQ(h.Find("Tile1")->FindChild("Image")->Get<Image>()->picture, c.Background);
}

TEST_F(SelectionControls, RefreshWithAnotherWordLeavesTheTile) {
  // The lower-case word shows that the match is exact, and an unknown word must leave both label
  // and picture as built.
  for (const char* word : {"theme", "COLOUR", ""}) {
    T(2).Refresh(word);
    EXPECT_EQ(h.Find("Tile2")->FindChild("Text")->Get<Label>()->text, "designed") << word;
    EXPECT_EQ(h.Find("Tile2")->FindChild("Image")->Get<Image>()->picture, "") << word;
  }
}

}  // namespace
}  // namespace brontix
