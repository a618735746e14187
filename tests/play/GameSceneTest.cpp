// The play screen's objects and their layout on the 2732 x 2048 canvas.
#include "platform/Image.h"
#include "tests/play/PlayFixture.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// Loads the play scene and checks it as a whole: which objects exist and how some of them nest,
// where they lie on the canvas, and whether their pictures can be read. R looks an object up by
// name and returns its laid-out rectangle; Inside and Overlap then compare rectangles in canvas
// units, with y growing upwards. R dereferences what Find returns, so the name must exist in the
// loaded scene.
class GameScene : public PlayFixture {
 protected:
  Rect R(const char* name) { return Layout::RectOf(h.engine, *h.Find(name)); }
  // The half unit of slack on each side absorbs rounding: a right edge at 2732.4 still counts as
  // inside a canvas 2732 wide.
  static bool Inside(const Rect& r, const Rect& outer) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.w <= outer.x + outer.w + 0.5f &&
           r.y + r.h <= outer.y + outer.h + 0.5f;
  }
  // Strict comparisons let neighbours share an edge: spans 0 to 100 and 100 to 200 do not overlap,
  // since 100 < 100 is false.
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
};

TEST_F(GameScene, EveryNamedObjectIsThere) {
  Level shared = MakeLevel(1, {8});
  shared.userid = "QWERTYUI";  // an official level removes its top-score box
  LoadLevel(shared);
  for (const char* name :
       {"Background", "ProblemPanel", "ProblemText", "AdaptiveText", "ProgressContainer",
        "ProgressBar", "Score", "ScoreText", "TopScoreBox", "TopScoreText", "Lives", "Dinosaur",
        "CalculatorCavvas", "CalculatorPanel", "Roar", "GameMusic", "VoiceOver", "PauseButton",
        "IntroPanel", "SlidePanel", "LevelNameText", "LevelDescriptionText", "StatsText",
        "GameOverPanel", "TapText"})
    EXPECT_NE(h.Find(name), nullptr) << name;
  EXPECT_EQ(h.Find("ProgressBar")->parent(), h.Find("ProgressContainer"));
  EXPECT_EQ(h.Find("CalculatorPanel")->parent(), h.Find("CalculatorCavvas"));
  EXPECT_EQ(h.Find("LevelNameText")->parent(), h.Find("SlidePanel"));
  // Find has just returned this panel, so it is in the scene from the start, only hidden.
  EXPECT_FALSE(h.Shown("GameOverPanel"));
}

TEST_F(GameScene, TabletLayoutKeepsRegionsApartAndKeysBig) {
  Level shared = MakeLevel(1, {8});
  shared.userid = "QWERTYUI";  // keeps the top-score box
  LoadLevel(shared);
  NextProblem(7);
  h.Press("IntroPanel");  // lays the keypad out
  const Rect canvas{0, 0, 2732, 2048};
  for (const char* name : {"ProblemPanel", "ProgressContainer", "Score", "TopScoreBox", "Lives",
                           "Dinosaur", "CalculatorCavvas", "PauseButton"})
    EXPECT_TRUE(Inside(R(name), canvas)) << name;

  Rect problem = R("ProblemPanel"), keypad = R("CalculatorCavvas"), timer = R("ProgressContainer");
  EXPECT_GT(problem.y, keypad.y + keypad.h);  // problem on top
  EXPECT_GT(problem.y, timer.y + timer.h);
  EXPECT_GT(keypad.x, canvas.w / 2);            // keypad on the right
  for (const char* left : {"Score", "TopScoreBox", "Lives", "Dinosaur"}) {
    EXPECT_FALSE(Overlap(R(left), keypad)) << left;
    EXPECT_FALSE(Overlap(R(left), problem)) << left;
    EXPECT_FALSE(Overlap(R(left), timer)) << left;
  }
  EXPECT_FALSE(Overlap(R("PauseButton"), problem));

  for (const char* k : {"Key1", "Key9", "Key0", "KeyC"}) {
    Rect key = R(k);
    EXPECT_GE(key.w, 250) << k;
    EXPECT_GE(key.h, 200) << k;
    EXPECT_TRUE(Inside(key, keypad)) << k;
  }
  // One pair of neighbours in a row and one in a column cover the grid's spacing in both
  // directions.
  EXPECT_FALSE(Overlap(R("Key1"), R("Key2")));
  EXPECT_FALSE(Overlap(R("Key1"), R("Key4")));
}

TEST_F(GameScene, PicturesComeFromTheAssets) {
  LoadLevel(MakeLevel(1, {8}));
  h.Frames(1);
  for (const char* name : {"Background", "ProblemPanel", "CalculatorPanel", "Key5"}) {
    const std::string& pic = h.Find(name)->Get<Image>()->picture;
    // Stops the test at an empty name, which would otherwise be looked up as ".svg".
    ASSERT_FALSE(pic.empty()) << name;
    EXPECT_TRUE(h.engine.ReadResource(pic + ".svg").has_value()) << name << " " << pic;
  }
}

}  // namespace
}  // namespace brontix
