// The play screen's dressing, its dinosaur and the roar player.
#include "play/Roar.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

// Checks how the level's settings and the player's dinosaur reach the play screen, and how the
// roar player picks clip and pitch. The dressing tests load the full scene and compare its
// pictures, text style and dinosaur with the tables and settings in the game manager. The roar
// tests mostly use a bare scene with one sound object, so clip, pitch and play count can be read
// after each call.
class DressingTest : public Play2Fixture {};

TEST_F(DressingTest, ThemeAndCalculatorSkinOneBeyondTheLastTakesTheLast) {
  Level level = MakeLevel();
  level.theme = 3;
  // The table's size is one past its last index: with 4 skins, 4 is asked for and 3 is used.
  level.calc = static_cast<int>(h.gm.Calculators.size());
  LoadLevel(level);
  Calc last = h.gm.GetCalc(static_cast<int>(h.gm.Calculators.size()) - 1);
  EXPECT_EQ(h.Find("Background")->Get<Image>()->picture, h.gm.ThemeBackgrounds[3]);
  EXPECT_EQ(h.Find("ProblemPanel")->Get<Image>()->picture, last.Background);
  EXPECT_EQ(h.Find("CalculatorPanel")->Get<Image>()->picture, last.ContainerBackground);
  EXPECT_EQ(problem().ProblemColor, last.ProblemColor);
  Label& text = *h.Find("ProblemText")->Get<Label>();
  EXPECT_EQ(text.font, last.ProblemFont);
  EXPECT_EQ(text.fontSize, last.ProblemFontSize);
}

TEST(GameThemeCalcIndex, ClampsIntoTheTable) {
  EXPECT_EQ(GameTheme::CalcIndex(0, 4), 0);
  EXPECT_EQ(GameTheme::CalcIndex(3, 4), 3);
  EXPECT_EQ(GameTheme::CalcIndex(4, 4), 3);
  EXPECT_EQ(GameTheme::CalcIndex(9, 4), 3);
  EXPECT_EQ(GameTheme::CalcIndex(-1, 4), 0);
}

TEST_F(DressingTest, TheDinosaurIsPlacedColouredAndStartsThePlayClock) {
  h.gm.DinoType = 1;
  h.gm.DinoColor = "FF0000";
  // Moves the clock well away from zero before the scene loads, so a play clock left at 0 cannot
  // pass for one set when the dinosaur is placed.
  h.Frames(90);
  h.gm.SetLevelParams(MakeLevel());
  h.engine.LoadScene("Game");
  h.Frames(1);  // the dinosaur is placed as the scene starts
  // Taken before Dress, so the expected time is that of the placing and not of anything later.
  const double placed = h.engine.clock().time();
  Dress();
  Object* holder = h.Find("Dinosaur");
  ASSERT_EQ(holder->children().size(), 1u);
  auto parts = holder->GetInChildren<MeshPart>();
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0]->materialColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(holder->children()[0]->transform.scale.x, 1.7f);
  // LevelPlayTime holds the clock's reading at the start here, not a duration.
  EXPECT_FLOAT_EQ(h.gm.LevelPlayTime, static_cast<float>(placed));
  EXPECT_GT(h.gm.LevelPlayTime, 1.5f);
}

class RoarTest : public Play2Fixture {
 protected:
  // Roar plays through the SoundSource on its own object, so these two components are all the
  // scene needs.
  void SetUp() override {
    LoadFixture([](Engine& e) {
      Object* o = e.Create("Roar");
      o->Add<SoundSource>();
      o->Add<Roar>();
    });
  }
  Roar& roar() { return *h.Find("Roar")->Get<Roar>(); }
};

TEST_F(RoarTest, PitchFollowsTheDinosaurKind) {
  struct Case {
    int kind, number;
    float pitch;
  } cases[] = {{0, 0, 1.0f}, {1, 6, 0.9f}, {2, 9, 2.5f}, {3, 10, 0.7f}, {4, 11, 4.0f}};
  for (const Case& c : cases) {
    h.gm.DinoType = c.kind;
    // The source keeps counting across the cases, so each one compares with the count just before
    // its own call.
    int plays = sound("Roar").plays;
    roar().ROAR(c.number);
    EXPECT_EQ(sound("Roar").clip, "sounds/roar" + std::to_string(c.number));
    EXPECT_FLOAT_EQ(sound("Roar").pitch, c.pitch) << c.kind;
    EXPECT_EQ(sound("Roar").plays, plays + 1);
  }
}

TEST_F(RoarTest, Roar100IsARandomOneAndAnUnknownNumberIsRefused) {
  h.random.Ints(5);
  roar().ROAR(Roar::kRandomRoar);
  EXPECT_EQ(sound("Roar").clip, "sounds/roar5");
  EXPECT_EQ(h.random.clamped, 0);
  int plays = sound("Roar").plays;
  // 12 and -1 lie just outside the clips 0 to 11. A refused number changes neither the play count
  // nor the clip.
  roar().ROAR(12);
  roar().ROAR(-1);
  EXPECT_EQ(sound("Roar").plays, plays);
  EXPECT_EQ(sound("Roar").clip, "sounds/roar5");
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

// The play screen's design gives the twelve clips; a random roar draws among those only.
TEST_F(DressingTest, TheGameScreenRoarsAmongItsTwelveClips) {
  LoadLevel(MakeLevel());
  Roar& roar = *h.Find("Roar")->Get<Roar>();
  EXPECT_EQ(roar.Roars.size(), 12u);
  // 11 is the last index of twelve clips, so a draw from a shorter range could not return it
  // unclamped.
  h.random.Ints(11);
  roar.ROAR(Roar::kRandomRoar);
  EXPECT_EQ(h.random.clamped, 0);
  EXPECT_EQ(sound("Roar").clip, "sounds/roar11");
}

}  // namespace
}  // namespace brontix
