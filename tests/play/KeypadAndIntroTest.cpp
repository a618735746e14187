// The keypad's set-up and the level intro panel.
#include <algorithm>

#include "platform/Image.h"
#include "platform/Layouts.h"
#include "platform/Media.h"
#include "play/SlideUI.h"
#include "tests/play/PlayFixture.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// Key lookups and the log check are shared here, and the Intro tests build on the same class
// because tapping the intro away is what starts the keypad.
class Keypad : public PlayFixture {
 protected:
  // Counts the log lines that equal "Got Here" exactly, over the whole log so far. A result of 1
  // after a full run therefore shows that the line was logged once and not repeated.
  int GotHere() {
    const auto& lines = h.engine.log().lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), std::string("Got Here")));
  }
  std::string KeySkin(const std::string& name) { return h.Find(name)->Get<Image>()->picture; }
};

TEST_F(Keypad, TwelveKeysInAThreeColumnGrid) {
  LoadLevel(MakeLevel(1, {8}));
  Object* panel = h.Find("CalculatorPanel");
  ASSERT_EQ(panel->children().size(), 12u);
  EXPECT_EQ(calculator().Keys.size(), 12u);
  EXPECT_EQ(panel->Get<GridLayout>()->columns, 3);
  // Row by row: 1 2 3 / 4 5 6 / 7 8 9 / empty 0 C.
  Rect one = Layout::RectOf(h.engine, *h.Find("Key1")), three = Layout::RectOf(h.engine, *h.Find("Key3"));
  Rect blank = Layout::RectOf(h.engine, *h.Find("KeyBlank")), c = Layout::RectOf(h.engine, *h.Find("KeyC"));
  EXPECT_FLOAT_EQ(one.y, three.y);
  EXPECT_LT(one.x, three.x);
  EXPECT_FLOAT_EQ(blank.x, one.x);
  EXPECT_FLOAT_EQ(c.x, three.x);
  // The row with C is the last one, so y grows upwards here: a lower row has the smaller y.
  EXPECT_LT(c.y, one.y);
  // The intro panel is still up at this point, so even the digit keys must not take presses yet.
  for (auto* k : {"Key1", "Key0", "KeyC", "KeyBlank"}) EXPECT_FALSE(key(k).KeyActive) << k;
  EXPECT_EQ(h.Find("KeyBlank")->Get<Image>()->color.a, 0.0f);  // no key drawn there at all
}

TEST_F(Keypad, TheEmptyCellNeverWorks) {
  LoadLevel(MakeLevel(1, {8}));
  StartPlay(7);
  h.Frames(60);
  EXPECT_FALSE(key("KeyBlank").KeyActive);
  // The result of the press is left unchecked on purpose. What matters is that neither the
  // question nor the label of the cell changes.
  h.Press("KeyBlank");
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");
  EXPECT_EQ(h.Text("KeyBlank"), "");
}

TEST_F(Keypad, GridRowsTakeAQuarterOfThePanelLessSixtyFive) {
  LoadLevel(MakeLevel(1, {8}));
  // The height has to be set before the intro is tapped, because the cells are measured when the
  // keypad starts. With 1000 the row height is 1000 / 4 - 65 = 185, and it is read back without
  // running another frame.
  h.Find("CalculatorCavvas")->rect.sizeDelta.y = 1000;
  NextProblem(7);
  h.Press("IntroPanel");
  EXPECT_FLOAT_EQ(h.Find("CalculatorPanel")->Get<GridLayout>()->cellSize.y, 185);
  EXPECT_FLOAT_EQ(h.Find("CalculatorPanel")->Get<GridLayout>()->cellSize.x, 300);
}

TEST_F(Keypad, KeySkinIsClampedIntoTheTable) {
  int skins = static_cast<int>(h.gm.Keys.size());
  // The first case expects index 1, so the table needs at least two skins.
  ASSERT_GE(skins, 2);
  struct Case {
    int keys;
    int skin;
  };
  // The level's number is used as a zero-based index. A value equal to the table size is already
  // one too far and falls back to the last skin, and -2 falls back to 0.
  for (Case c : {Case{1, 1}, Case{skins, skins - 1}, Case{skins + 5, skins - 1}, Case{-2, 0}}) {
    Level level = MakeLevel(1, {8});
    level.keys = c.keys;
    LoadLevel(level);
    h.Frames(1);
    EXPECT_EQ(KeySkin("Key5"), h.gm.Keys[c.skin]) << c.keys;
    EXPECT_EQ(KeySkin("KeyBlank"), h.gm.Keys[c.skin]) << c.keys;
  }
}

TEST_F(Keypad, MusicStartsWithTheFirstProblemUnlessInFocusMode) {
  for (bool focus : {false, true}) {
    h.gm.isFocus = focus;
    LoadLevel(MakeLevel(1, {8}));
    // Looked up again on each pass, since LoadLevel loads the scene anew and a reference from the
    // pass before would be stale.
    SoundSource& music = *h.Find("GameMusic")->Get<SoundSource>();
    StartPlay(7);
    // Shows that play really began in focus mode as well, so that zero plays means silence and not
    // a keypad that never started.
    EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __") << focus;
    EXPECT_EQ(music.plays, focus ? 0 : 1) << focus;
  }
}

TEST_F(Keypad, StartingTheKeypadClearsTheToastQueue) {
  // Queued before the scene loads. The queue must be empty straight after loading, without any tap
  // on the intro.
  h.gm.ShowToast("Level Up!", 3, 0);
  LoadLevel(MakeLevel(1, {8}));
  EXPECT_TRUE(h.gm.toastQueue.empty());
}

TEST_F(Keypad, RevealedKeysTakeTheOpaqueKeyColour) {
  LoadLevel(MakeLevel(1, {8}));
  Color before = h.Find("Key1")->Get<Image>()->color;
  // If the colour were opaque from the start, the comparison after the reveal would prove nothing.
  ASSERT_LT(before.a, 1);
  StartPlay(7);
  Color after = h.Find("Key1")->Get<Image>()->color;
  EXPECT_EQ(after, (Color{before.r, before.g, before.b, 1}));
  // The empty cell is not revealed as a key: it stays clear.
  EXPECT_EQ(h.Find("KeyBlank")->Get<Image>()->color, (Color{before.r, before.g, before.b, 0}));
}

class Intro : public Keypad {};

TEST(IntroRecordLine, PlayersLevelsShowTheRecordOfficialOnesNothing) {
  Level shared;
  shared.userid = "QWERTYUI";
  shared.topscore.name = "Tina";
  shared.topscore.score = 340;
  shared.playcount = 12;
  EXPECT_EQ(SlideUI::RecordLine(shared), "Top scorer: Tina (340) and times played: 12");
  // Without a name the scorer part is dropped even though a score of 55 is still set, so the name
  // decides and not the score.
  shared.topscore.name.reset();
  shared.topscore.score = 55;
  EXPECT_EQ(SlideUI::RecordLine(shared), "Times played: 12");
  // A quick level nobody has played: nothing to say, not "Top Scorer: (0)".
  EXPECT_EQ(SlideUI::RecordLine(Level{}), "");
  Level official;
  official.userid = GameManager::kOfficialCreator;
  official.playcount = 99;
  EXPECT_EQ(SlideUI::RecordLine(official), "");
}

TEST(IntroNameLine, SaysOnlyThePartsItKnows) {
  struct Case {
    std::optional<std::string> level, player;
    const char* line;
  };
  // The last case holds empty strings, which must count the same as parts that are not set.
  for (const Case& c : {Case{"Dino Dash", "Rex", "Dino Dash by Rex"}, Case{"Dino Dash", std::nullopt, "Dino Dash"},
                        Case{std::nullopt, "Rex", "A level by Rex"}, Case{std::nullopt, std::nullopt, ""},
                        Case{"", "", ""}}) {
    Level l;
    l.levelname = c.level;
    l.playername = c.player;
    EXPECT_EQ(SlideUI::NameLine(l), c.line);
  }
}

TEST_F(Intro, ShowsTheLevel) {
  Level level = MakeLevel(1, {8});
  // MakeLevel gives the official creator, for whom the record line stays empty, so another id is
  // needed to see the statistics.
  level.userid = "QWERTYUI";
  level.topscore.name = "Tina";
  level.topscore.score = 340;
  level.playcount = 4;
  LoadLevel(level);
  EXPECT_EQ(h.Text("LevelNameText"), "Dino Dash by Rex");
  EXPECT_EQ(h.Text("LevelDescriptionText"), "Eights and friends");
  EXPECT_EQ(h.Text("StatsText"), "Top scorer: Tina (340) and times played: 4");
  EXPECT_TRUE(h.Find("SlidePanel")->Get<Animator>()->enabled);
  EXPECT_TRUE(h.Shown("TapToStartText"));
  EXPECT_EQ(h.Text("TapToStartText"), "Tap to start");
}

// The tap comes three frames in, well before the fade-in has finished. The keypad must start
// within the press itself, and the panel goes on the next frame.
TEST_F(Intro, TapDuringTheFadeInStartsTheKeypadOnce) {
  LoadLevel(MakeLevel(1, {8}));
  h.Frames(3);
  EXPECT_FALSE(calculator().initialised());
  NextProblem(7);
  ASSERT_TRUE(h.Press("IntroPanel"));
  EXPECT_TRUE(calculator().initialised());
  EXPECT_TRUE(key("Key1").KeyActive);
  h.Frames(1);
  EXPECT_EQ(h.Find("IntroPanel"), nullptr);
  // Long enough for the five-second wait and both fades to have run out. If the tap had not ended
  // the panel's own sequence, the keypad would start a second time and GotHere would return 2.
  h.Seconds(8);
  EXPECT_EQ(GotHere(), 1);
  EXPECT_EQ(h.Text("ProblemText"), "7 × 8 = __");
}

TEST_F(Intro, LeavesByItselfAfterFadeInFiveSecondsAndFadeOut) {
  LoadLevel(MakeLevel(1, {8}));
  // Refers into the panel's own Image, so it may only be read while the panel exists.
  Image& backdrop = *h.Find("IntroPanel")->Get<Image>();
  // The first sample is taken before any frame runs. With 17 more, the last is 17 × 0.05 = 0.85,
  // still below the 0.895 that marks the fade-out further down.
  std::vector<float> alphas{backdrop.color.a};
  for (int f = 0; f < 17; ++f) {
    h.Frames(1);
    alphas.push_back(backdrop.color.a);
  }
  ASSERT_EQ(alphas.size(), 18u);
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(alphas[i], i * 0.05f, 1e-5) << i;

  h.Seconds(5);
  EXPECT_NE(h.Find("IntroPanel"), nullptr);
  EXPECT_FALSE(calculator().initialised());
  ASSERT_TRUE(h.Until([&] { return backdrop.color.a > 0.895f; }, 3));  // the fade-out begins
  EXPECT_EQ(h.Find("IntroPanel")->Get<SlideUI>()->Animations.at(1),
            h.Find("SlidePanel")->Get<Animator>()->controller);

  // The draws can wait until now because the keypad has not started. They must be queued before
  // the loop, which runs up to the moment it does.
  NextProblem(7);
  int frames = 0;
  // Counting starts on the frame where the fade-out was first seen, which makes the exact 45
  // possible. The limit of 100 keeps a panel that never leaves from hanging the test.
  while (!calculator().initialised() && frames < 100) {
    h.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 45);  // 45 steps of fade-out
  h.Frames(1);
  EXPECT_EQ(h.Find("IntroPanel"), nullptr);
  ASSERT_TRUE(h.Until([&] { return !problem().D.empty(); }, 120));
  EXPECT_EQ(GotHere(), 1);
}

}  // namespace
}  // namespace brontix
