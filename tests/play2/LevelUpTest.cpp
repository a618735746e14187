// The level-up screen: the dinosaur's rise and the level counted up out of 144.
#include "play/LevelUp.h"
#include "tests/play2/Play2Fixture.h"

namespace brontix {
namespace {

// Loads the level-up scene with a chosen level, rise and dinosaur kind, then steps frames and
// reads labels, animators and positions. One test follows the count to its end and leaves by the
// back button; the other runs the dinosaur's rise once per kind, each in a harness of its own.
class LevelUpTest : public Play2Fixture {
 protected:
  // The values go in before the load, because the labels already show them when it returns.
  void LoadLevelUp(int from, int rise, int kind = 0) {
    h.gm.RPGLevel = from;
    h.gm.LevelDelta = rise;
    h.gm.DinoType = kind;
    h.gm.UserName = "Rexy";
    h.Load(LevelUp::kScene);
  }
  Animator& anim(const std::string& name) { return *h.Find(name)->Get<Animator>(); }
};

TEST_F(LevelUpTest, FromFiveRisingByTwoCountsFiveSixSevenHalfASecondApartAndBackStoresSeven) {
  LoadLevelUp(5, 2);
  EXPECT_EQ(h.Text("LevelUpText"), "Rexy has levelled up!");
  EXPECT_EQ(h.Text("LevelUpAmount"), "Level: 5");
  EXPECT_FALSE(anim("LevelUpText").enabled);
  EXPECT_FALSE(anim("LevelUpAmount").enabled);
  EXPECT_FALSE(anim("BackButton").enabled);
  EXPECT_FALSE(anim("ReplayButton").enabled);

  std::vector<std::string> texts;
  std::vector<double> times;
  // The enabled back button marks the end of the count; the cap of 360 frames, 6 s, keeps a stuck
  // count from looping forever.
  for (int f = 0; f < 60 * 6 && !anim("BackButton").enabled; ++f) {
    h.Frames(1);
    // Only changes are recorded, so "Level: 5" gaining its " / 144" is the first entry and a rise
    // of 2 gives three.
    if (h.Text("LevelUpAmount") != (texts.empty() ? "Level: 5" : texts.back())) {
      texts.push_back(h.Text("LevelUpAmount"));
      times.push_back(h.engine.clock().time());
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Level: 5 / 144", "Level: 6 / 144", "Level: 7 / 144"}));
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[1] - times[0], 0.5, 1e-6);
  EXPECT_NEAR(times[2] - times[1], 0.5, 1e-6);
  EXPECT_TRUE(anim("BackButton").enabled);
  EXPECT_TRUE(anim("ReplayButton").enabled);
  EXPECT_TRUE(anim("LevelUpText").enabled);

  ASSERT_TRUE(h.Press("BackButton"));
  EXPECT_EQ(h.gm.RPGLevel, 7);
  h.Frames(1);
  EXPECT_EQ(h.Scene(), "MainMenu");
}

TEST_F(LevelUpTest, TheDinosaurRisesByKind) {
  struct Case {
    int kind;
    float from, to;
  } cases[] = {{2, -12, -4}, {0, -17, -8}, {1, -17, -8}, {4, -17, -8}};
  for (const Case& c : cases) {
    Harness fresh;
    // The fixture registered its scenes on its own engine, so this one needs the scene too.
    RegisterLevelUpScene(fresh.engine);
    fresh.gm.DinoType = c.kind;
    fresh.gm.RPGLevel = 3;
    fresh.gm.LevelDelta = 1;
    fresh.Load(LevelUp::kScene);
    Object* dino = fresh.Find("Dinosaur");
    EXPECT_FLOAT_EQ(dino->transform.position.y, c.from) << c.kind;
    EXPECT_EQ(dino->children().size(), 1u);
    auto* a = fresh.Find("LevelUpText")->Get<Animator>();
    ASSERT_TRUE(fresh.Until([&] { return a->enabled; }, 200));
    // The rise may stop up to one step short: for kind 2 a step is 8 / 100 = 0.08, so y must end
    // from -4.08 to just under -4.
    float step = (c.to - c.from) / 100;
    EXPECT_LT(dino->transform.position.y, c.to) << c.kind;
    EXPECT_GE(dino->transform.position.y, c.to - step - 1e-4f) << c.kind;
    EXPECT_FLOAT_EQ(dino->transform.position.x, -7);
    EXPECT_FLOAT_EQ(dino->transform.position.z, -5);
  }
}

}  // namespace
}  // namespace brontix
