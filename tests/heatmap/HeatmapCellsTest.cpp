// What each cell shows from a given Stats: the question, the accuracy figure and colour, the
// answer, and the average time with its colour.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Layouts.h"
#include "tests/heatmap/HeatmapFixture.h"
#include "interface/Layout.h"

namespace brontix {
namespace {

// Never answered: its own colour, the same in every view.
constexpr Color kNever = HeatmapBox::kUnanswered;
// Marks a case whose cell takes no colour from the scale. The tests swap it for kNever before
// calling Scale, which would throw on -1.
constexpr int kNone = -1;

using HeatmapCells = HeatmapFixture;

TEST_F(HeatmapCells, OneTileAFactFilledRowByRowWithTheFactsOfTheirRows) {
  OpenWith(Json(With({{3, 5, 9, 1, 900}})));
  ASSERT_EQ(h.Tagged("HeatmapTile").size(), 144u);
  EXPECT_EQ(Upper(1, 1), "1 × 1");
  EXPECT_EQ(Upper(1, 12), "1 × 12");
  EXPECT_EQ(Upper(2, 1), "2 × 1");
  EXPECT_EQ(Upper(12, 12), "12 × 12");
  // Row 3, entry 5 of each grid is the fact 3 x 5 and nothing else.
  EXPECT_EQ(Lower(3, 5), "90%");
  // This cell would read 90% if rows and columns were swapped.
  EXPECT_EQ(Lower(5, 3), "not yet");
  EXPECT_EQ(Box(3, 5).numCorrects, 9);
  EXPECT_EQ(Box(3, 5).numIncorrects, 1);
}

TEST_F(HeatmapCells, AccuracyPicksItsShareOfTheScale) {
  struct Case {
    int right, wrong;
    std::string text;
    int entry;
  };
  // Percentages are cut to whole numbers, so 2 right of 3 gives 66%. The entries fit one step for
  // each full ten percent, less one and not below 0: 70% gives 6, 99% gives 8, and both 5% and 15%
  // give 0. Only a full 100% reaches 9.
  const std::vector<Case> cases = {
      {7, 3, "70%", 6},   {1, 0, "100%", 9}, {0, 5, "0%", 0},   {1, 19, "5%", 0},
      {3, 17, "15%", 0},  {1, 4, "20%", 1},  {2, 1, "66%", 5},  {9, 1, "90%", 8},
      {99, 1, "99%", 8},  {0, 0, "not yet", kNone},
  };
  Stats s = With({});
  for (size_t i = 0; i < cases.size(); ++i) {
    // Columns count from 0 here, so case i is the fact 4 x (i + 1); a row has room for twelve
    // cases.
    s.corrects.row4[i] = cases[i].right;
    s.incorrects.row4[i] = cases[i].wrong;
  }
  OpenWith(Json(s));
  for (size_t i = 0; i < cases.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    const Case& c = cases[i];
    EXPECT_EQ(Lower(4, j), c.text) << c.right << " right, " << c.wrong << " wrong";
    EXPECT_EQ(Tint(4, j), c.entry == kNone ? kNever : Scale(c.entry)) << c.right << "/" << c.wrong;
  }
}

TEST_F(HeatmapCells, AverageSpeedIsTheSummedTimeOverTheRightAnswers) {
  struct Case {
    int right, hundredths;
    std::string text;
    int entry;
  };
  // Times are in hundredths of a second: 1000 over 4 right answers is 250 each, shown as "2.50s".
  // Shorter times take higher entries, and the pair 1000 and 1001 pins an edge, since 10.00s still
  // gets entry 2 while 10.01s drops to 1.
  const std::vector<Case> cases = {
      {1, 250, "2.50s", 7}, {1, 200, "2.00s", 8},  {4, 1000, "2.50s", 7}, {1, 100, "1.00s", 9},
      {1, 37, "0.37s", 9},  {1, 600, "6.00s", 4},  {1, 800, "8.00s", 3},  {1, 1000, "10.00s", 2},
      {1, 1001, "10.01s", 1},
      {3, 0, "-", kNone},  // right answers but no time recorded
      {0, 500, "-", kNone},  // time but no right answer: nothing to average, no division by zero
  };
  Stats s = With({});
  for (size_t i = 0; i < cases.size(); ++i) {
    s.corrects.row6[i] = cases[i].right;
    // One wrong answer makes each fact an answered one, so the case without right answers shows
    // "-" and not "not yet".
    s.incorrects.row6[i] = 1;
    s.correcttimes.row6[i] = cases[i].hundredths;
  }
  OpenWith(Json(s));
  // The board opens on Fluency; the first press brings Accuracy and the second Average Speed.
  ASSERT_TRUE(h.Press("Container"));
  ASSERT_TRUE(h.Press("Container"));
  for (size_t i = 0; i < cases.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    const Case& c = cases[i];
    EXPECT_EQ(Lower(6, j), c.text) << c.hundredths << " over " << c.right;
    EXPECT_EQ(Tint(6, j), c.entry == kNone ? kNever : Scale(c.entry)) << c.hundredths << " over " << c.right;
  }
}

TEST_F(HeatmapCells, AFactRightWithoutATimeIsColouredForAccuracyButBlackForSpeed) {
  OpenWith(Json(With({{2, 2, 3, 0, 0}})));
  EXPECT_EQ(Lower(2, 2), "100%");
  EXPECT_EQ(Tint(2, 2), Scale(9));
  h.Press("Container");
  h.Press("Container");
  // The fact has three right answers but no time, so there is no average to show, and the cell
  // takes the colour of a fact never answered.
  EXPECT_EQ(Lower(2, 2), "-");
  EXPECT_EQ(Tint(2, 2), kNever);
}

TEST_F(HeatmapCells, TapsGoRoundTheFourViewsAndNeverClose) {
  OpenWith(Json(With({{7, 8, 7, 3, 1400}})));
  // Twice round: the second round must show the same as the first, cells and all.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(h.Text("HMHeaderText"), "Fluency") << round;
    EXPECT_TRUE(h.Shown("FluencyBoard")) << round;

    ASSERT_TRUE(h.Press("FluencyBoard"));
    EXPECT_EQ(h.Text("HMHeaderText"), "Accuracy");
    EXPECT_FALSE(h.Shown("FluencyBoard"));
    // In this view the upper text is the answer, 7 x 8 = 56; the next two views put the question
    // back.
    EXPECT_EQ(Upper(7, 8), "56");
    EXPECT_EQ(Upper(12, 12), "144");
    EXPECT_EQ(Lower(7, 8), "70%");
    EXPECT_EQ(Tint(7, 8), Scale(6));

    ASSERT_TRUE(h.Press("Container"));
    EXPECT_EQ(h.Text("HMHeaderText"), "Average Speed");
    EXPECT_EQ(Upper(7, 8), "7 × 8");
    // 1400 hundredths over 7 right answers is 200 each; the 3 wrong ones don't count.
    EXPECT_EQ(Lower(7, 8), "2.00s");
    EXPECT_EQ(Tint(7, 8), Scale(8));
    EXPECT_EQ(Lower(1, 1), "not yet");

    ASSERT_TRUE(h.Press("Container"));
    EXPECT_EQ(h.Text("HMHeaderText"), "Answers");
    EXPECT_EQ(Upper(7, 8), "7 × 8");
    // Right and wrong answers together, 7 + 3.
    EXPECT_EQ(Lower(7, 8), "10");
    EXPECT_EQ(Lower(1, 1), "not yet");

    ASSERT_TRUE(h.Press("Container"));
    // The frame gives a wrongly requested close the time to happen, so that the check below would
    // catch it.
    h.Frames(1);
    ASSERT_TRUE(Loaded("Heatmap")) << "a tap on the last view closed the board";
  }
  ASSERT_TRUE(h.Press("HeatmapClose"));
  h.Frames(1);
  EXPECT_FALSE(Loaded("Heatmap"));
  EXPECT_EQ(h.Scene(), "MainMenu");
}

TEST_F(HeatmapCells, EachStepOfTheScaleIsLighterSoItReadsWithoutRedAndGreen) {
  OpenWith(Json(With({})));
  // Relative luminance as used for sRGB colours: each channel is made linear first, then weighted,
  // with green counting most. A plain mean of the channels wouldn't follow how light a colour
  // looks.
  auto lum = [](Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  const auto& scale = Box(1, 1).Colors;
  // The size is checked first, since the loop compares neighbours and would pass on an empty
  // scale.
  ASSERT_EQ(scale.size(), 10u);
  for (size_t i = 1; i < scale.size(); ++i)
    EXPECT_GT(lum(scale[i]), lum(scale[i - 1]) + 0.02f) << "step " << i << " is not lighter than the one before";
}

TEST_F(HeatmapCells, AttemptsAndCorrectAnswersViewsForTheCellsDesign) {
  OpenWith(Json(With({{1, 2, 5, 3, 0}, {1, 3, 45, 0, 0}, {1, 4, 29, 2, 0}})));
  // The flips are called on single cells, so each cell is checked without stepping the whole
  // board. This one counts every try, 5 + 3 = 8.
  Box(1, 2).FlipBoxAgain();
  EXPECT_EQ(Lower(1, 2), "8");
  EXPECT_EQ(Tint(1, 2), Scale(2));
  Box(1, 3).FlipBoxAgain();
  EXPECT_EQ(Lower(1, 3), "45");
  EXPECT_EQ(Tint(1, 3), Scale(9));
  // This flip counts right answers only, so the 2 wrong ones are left out of 29. Counts as high as
  // 29 and 45 both take the last colour.
  Box(1, 4).FlipBoxFinal();
  EXPECT_EQ(Lower(1, 4), "29");
  EXPECT_EQ(Tint(1, 4), Scale(9));
  Box(1, 3).FlipBoxFinal();
  EXPECT_EQ(Tint(1, 3), Scale(9));
  Box(1, 1).FlipBoxAgain();
  EXPECT_EQ(Lower(1, 1), "not yet");
  EXPECT_EQ(Tint(1, 1), kNever);
}

TEST_F(HeatmapCells, CountsOutsideTheScaleStayOnItsEnds) {
  // A bad reply (negative wrong answers) must not read past the ten colours.
  OpenWith(Json(With({{1, 1, 5, -3, 0}, {1, 2, -2, 3, 0}})));
  // 5 right and -3 wrong make 5 of 2, or 250%, which is held at the top entry; -2 right and 3
  // wrong make -200%, held at the bottom one.
  EXPECT_EQ(Tint(1, 1), Scale(9));
  EXPECT_EQ(Tint(1, 2), Scale(0));
}

TEST_F(HeatmapCells, ShortOrLongRowsStillGiveTwelveFactsARow) {
  Stats s = With({{2, 1, 1, 0, 100}});
  // Row 1 now has three right counts and no wrong ones. A count that isn't there is taken as 0, so
  // 1 x 3 reads 1 of 1 and 1 x 4 was never answered.
  s.corrects.row1 = {1, 1, 1};
  s.incorrects.row1.clear();
  // The eight entries too many must neither add tiles nor push the later rows out of place.
  s.correcttimes.row3.resize(20, 5);
  OpenWith(Json(s));
  ASSERT_EQ(h.Tagged("HeatmapTile").size(), 144u);
  EXPECT_EQ(Lower(1, 3), "100%");
  EXPECT_EQ(Lower(1, 4), "not yet");
  EXPECT_EQ(Upper(2, 1), "2 × 1");
  EXPECT_EQ(Lower(2, 1), "100%");
}

TEST_F(HeatmapCells, CellsAre222WideAndATwelfthOfTheBoardHigh) {
  OpenWith(Json(With({})));
  Object* board = h.Find("Container");
  const Rect area = Layout::RectOf(h.engine, *board);
  const Vec2 cell = board->Get<GridLayout>()->cellSize;
  EXPECT_FLOAT_EQ(cell.x, 222);
  // Ten units of the board's height are kept back before it is shared among the twelve rows.
  EXPECT_FLOAT_EQ(cell.y, (area.h - 10) / 12);
  const Rect first = Layout::RectOf(h.engine, *Tile(1, 1)), last = Layout::RectOf(h.engine, *Tile(12, 12));
  const Rect second = Layout::RectOf(h.engine, *Tile(2, 1));
  EXPECT_FLOAT_EQ(first.x, area.x);
  // Y grows upwards, so the first row touches the board's top edge and the second has the smaller
  // y.
  EXPECT_FLOAT_EQ(first.y + first.h, area.y + area.h);
  EXPECT_FLOAT_EQ(second.x, area.x);
  EXPECT_LT(second.y, first.y);
  // Twelve cells take 12 x 222 = 2664 units, which leaves 68 for the gaps and the board's left
  // offset.
  EXPECT_LE(last.x + last.w, 2732);
  EXPECT_GE(last.y, area.y);
}

}  // namespace
}  // namespace brontix
