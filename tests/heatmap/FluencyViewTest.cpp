// The heatmap's first view, "Fluency", from given fact states: the four kinds of cell in
// colours told apart without red and green, the words on each, the legend, and the way on to
// the other views and out.
#include <gtest/gtest.h>

#include "core/FactCache.h"
#include "core/facts/FactBookJson.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "social/FluencyBoard.h"
#include "tests/heatmap/HeatmapFixture.h"

namespace brontix {
namespace {

using facts::FactBook;
constexpr std::int64_t kDay = FactBook::kDay;
// Ten hours past a whole number of days, so steps of whole days back from it keep clear of a day's
// edge.
constexpr std::int64_t kNow = 20400 * kDay + 10 * 3600;

class FluencyView : public HeatmapFixture {
 protected:
  FactBook& Book() { return FactCache::Of(h.engine)->Book(); }
  void Answer(int m, int t, std::int64_t at, int ms, bool right) {
    // The index is dereferenced unchecked, so m and t must name a fact that the book holds.
    Book().Record(*FactBook::Index(m, t), {at, ms, right});
  }
  // 6 x 7 fluent, 3 x 4 right but slow, 8 x 7 missed last time, 2 x 5 right once in time, 9 x 9
  // fluent long ago.
  void GiveStates() {
    // The two right answers lie 4 days apart, which meets the 3 days that the hint text asks for.
    Answer(6, 7, kNow - 5 * kDay, 1500, true);
    Answer(6, 7, kNow - kDay, 1400, true);
    // Right, but 4200 ms is too slow; the cell shows that time as "4.2s".
    Answer(3, 4, kNow, 4200, true);
    Answer(8, 7, kNow - kDay, 1500, true);
    // The later, wrong answer outweighs the right one of the day before, so the fact falls to
    // Practice.
    Answer(8, 7, kNow, 2000, false);
    // Fast enough, but a single answer can't show two days apart, so the cell is Slow and says
    // "nearly".
    Answer(2, 5, kNow, 2000, true);
    // Fluent, but its last answer five weeks ago.
    Answer(9, 9, kNow - 40 * kDay, 1500, true);
    // Five days after the answer before it, so the fact is fluent, yet 35 days old at kNow, so it
    // is due for a check.
    Answer(9, 9, kNow - 35 * kDay, 1500, true);
  }
  Object* Cell(int m, int t) const { return h.Find("Fluency" + std::to_string(m) + "x" + std::to_string(t)); }
  // Cell gives null for a name that isn't there and this uses it unchecked, so call it only once
  // the board is built.
  Color Colour(int m, int t) const { return Cell(m, t)->Get<Image>()->color; }
  std::string Figure(int m, int t) const {
    return Cell(m, t)->FindDescendant("FluencyFigure")->Get<Label>()->text;
  }
  static Color Of(FluencyBoard::Kind k) { return FluencyBoard::Look(k).color; }
};

TEST_F(FluencyView, ComesFirstWithEachFactInItsKindAndTheLegendNamingThem) {
  GiveStates();
  // The clock is put at kNow before the board opens, so the ages in GiveStates hold when the board
  // judges them.
  h.wall.now = kNow;
  OpenWith(Json(With({{6, 7, 2, 0, 290}})));
  EXPECT_EQ(h.Text("HMHeaderText"), "Fluency");
  EXPECT_EQ(h.Text("HMHintText"),
            "Fluent: fast and right on days at least 3 days apart. Tap to change the view.");
  // Twelve by twelve facts; the assert stops the test before the cells are read if the board
  // wasn't built.
  ASSERT_EQ(h.Tagged(FluencyBoard::kTileTag).size(), 144u);

  struct Case {
    int m, t;
    FluencyBoard::Kind kind;
    const char* figure;
  };
  // 7 x 8 stays "not yet" although 8 x 7 has answers: the two orders are separate facts. 9 x 9
  // keeps the Fluent colour, and only its words ask for a check.
  for (const Case& c : {Case{6, 7, FluencyBoard::Kind::Fluent, "fluent"},
                        Case{3, 4, FluencyBoard::Kind::Slow, "4.2s"},
                        Case{2, 5, FluencyBoard::Kind::Slow, "nearly"},
                        Case{8, 7, FluencyBoard::Kind::Practice, "practise"},
                        Case{7, 8, FluencyBoard::Kind::NotMet, "not yet"},
                        Case{9, 9, FluencyBoard::Kind::Fluent, "fluent, needs a check"},
                        Case{12, 12, FluencyBoard::Kind::NotMet, "not yet"}}) {
    EXPECT_EQ(Colour(c.m, c.t), Of(c.kind)) << c.m << " x " << c.t;
    EXPECT_EQ(Figure(c.m, c.t), c.figure) << c.m << " x " << c.t;
    EXPECT_EQ(Cell(c.m, c.t)->FindDescendant("FluencyQuestion")->Get<Label>()->text,
              std::to_string(c.m) + " \u00D7 " + std::to_string(c.t));
  }
  // The legend's objects are named after the kinds, as in "LegendTextFluent", so renaming a kind
  // renames the objects looked up here.
  for (const auto& k : FluencyBoard::kKinds) {
    EXPECT_EQ(h.Text(std::string("LegendText") + k.name), k.name);
    Object* swatch = h.Find(std::string("Legend") + k.name);
    ASSERT_NE(swatch, nullptr) << k.name;
    EXPECT_EQ(swatch->Get<Image>()->color, k.color);
  }
  // The loop above takes its names from the table itself and would accept any wording, so the
  // wording and order are checked here against fixed text.
  const std::vector<std::string> names = {"Fluent", "Right but slow", "Needs practice", "Not met yet"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(FluencyBoard::kKinds[i].name, names[i]);
}

TEST_F(FluencyView, TheColoursAreTheOkabeItoOnesAndNoneIsBlackOrUnreadable) {
  const Color expected[] = {{0.0f, 0.62f, 0.45f, 1}, {0.94f, 0.89f, 0.26f, 1}, {0.84f, 0.37f, 0.0f, 1}};
  // Only the first three kinds have a fixed colour to match; the fourth is held just to the
  // readability checks below.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FluencyBoard::kKinds[static_cast<size_t>(i)].color, expected[i]);
  for (const auto& k : FluencyBoard::kKinds) {
    EXPECT_GT(k.color.r + k.color.g + k.color.b, 0.5f) << k.name << " is too dark for dark text";
    // The text on a cell is dark on every kind: white on yellow cannot be read.
    EXPECT_EQ(HeatmapBox::TextOn(k.color), HeatmapBox::kDarkText) << k.name;
  }
  EXPECT_NE(HeatmapBox::kUnanswered, (Color{0, 0, 0, 1}));
}

TEST_F(FluencyView, ATapGoesOnToAccuracyAndTheCloseButtonCloses) {
  GiveStates();
  OpenWith(Json(With({{6, 7, 2, 0, 290}})));
  ASSERT_TRUE(h.Press("FluencyBoard"));
  EXPECT_EQ(h.Text("HMHeaderText"), "Accuracy");
  EXPECT_TRUE(h.Tagged(FluencyBoard::kTileTag).empty()) << "the fluency board is out of the way";
  // This figure comes from the stats reply, 2 right and 0 wrong, and not from the answers in the
  // fact book.
  EXPECT_EQ(Lower(6, 7), "100%");
  ASSERT_TRUE(h.Press("HeatmapClose"));
  // One frame is stepped after the press, so that the closing has taken effect before it is
  // checked.
  h.Frames(1);
  EXPECT_FALSE(Loaded("Heatmap"));
  EXPECT_EQ(h.Scene(), "MainMenu");
}

TEST_F(FluencyView, StatesFromTheServerRecolourTheOpenBoard) {
  OpenWith(Json(With({})));
  // Without any answers in the book the cell starts as NotMet, so the change below can come only
  // from the reply.
  EXPECT_EQ(Colour(6, 7), Of(FluencyBoard::Kind::NotMet));
  auto sent = http.To("/facts");
  ASSERT_FALSE(sent.empty()) << "the board asks the server for the states";
  // A book of its own plays the server's side, leaving the player's book empty until the reply
  // lands.
  FactBook server;
  server.Record(*FactBook::Index(6, 7), {kNow - 3 * kDay, 1000, true});
  // Exactly 3 days after the first answer, the shortest gap that still makes a fact fluent.
  server.Record(*FactBook::Index(6, 7), {kNow, 1000, true});
  FakeHttp::Reply(sent.back(), facts::FactBookJson::Write(server));
  h.Frames(2);
  EXPECT_EQ(Colour(6, 7), Of(FluencyBoard::Kind::Fluent));
}

TEST_F(FluencyView, APlayerWhoOnlyPractisedSeesTheBoardNotTheNoStatisticsPanel) {
  GiveStates();
  // The server has no statistics, but the answers in the book are enough to fill the fluency
  // board, so the error panel must stay away.
  OpenWith("Missing");
  EXPECT_FALSE(h.Find("ErrorPanel")->activeSelf());
  EXPECT_EQ(Colour(6, 7), Of(FluencyBoard::Kind::Fluent));
  ASSERT_TRUE(h.Press("FluencyBoard"));
  EXPECT_EQ(Lower(6, 7), "not yet") << "no level played: no accuracy figure";
}

}  // namespace
}  // namespace brontix
