// The adaptive choice of the multiplier, and the mix of problem kinds.
#include <array>
#include <memory>

#include "tests/play/PlayFixture.h"

namespace brontix {
namespace {

using Counts = std::array<int, 12>;

// Puts the counts of one table (multipliers 1..12) into a server statistics grid.
void SetColumn(StatsObj& grid, int table, const Counts& counts) {
  std::vector<int>* rows[12] = {&grid.row1, &grid.row2, &grid.row3, &grid.row4,
                                &grid.row5, &grid.row6, &grid.row7, &grid.row8,
                                &grid.row9, &grid.row10, &grid.row11, &grid.row12};
  for (int m = 0; m < 12; ++m) {
    rows[m]->resize(12, 0);
    (*rows[m])[table - 1] = counts[m];
  }
}

TEST(WeakestOrder, UntriedFirstThenLowestPercentTiesBySmallerMultiplier) {
  struct Case {
    const char* what;
    Counts right, wrong;
    std::array<int, 3> weakest;
  };
  const Case cases[] = {
      {"3 and 9 untried, 6 and 11 at 50%",
       {1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {3, 9, 6}},
      {"all tried, all 100%", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {}, {1, 2, 3}},
      {"nothing tried", {}, {}, {1, 2, 3}},
      // 2 of 3 is 66 (truncated, not 67), so it comes before 67 of 100.
      {"truncated percentages", {67, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       {33, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 3}},
      // 1 of 3 and 2 of 6 both score 33: a tie keeps the smaller multiplier first.
      {"tie at 33", {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1},
       {0, 0, 0, 0, 2, 0, 4, 0, 0, 0, 0, 0}, {5, 7, 1}},
  };
  for (const auto& c : cases) {
    auto order = Problem::WeakestOrder(c.right, c.wrong);
    EXPECT_EQ((std::array<int, 3>{order[0], order[1], order[2]}), c.weakest) << c.what;
  }
}

class Adaptive : public PlayFixture {
 protected:
  void SetUp() override { LoadLevel(MakeLevel(1, {8})); }
  // Stats for table 8 with the given number of right answers on multiplier 1 (and 6 untried).
  void Attempts(int total) {
    Stats s;
    Counts right{}, wrong{};
    right[0] = total;
    SetColumn(s.corrects, 8, right);
    SetColumn(s.incorrects, 8, wrong);
    h.gm.bufferedStats = s;
  }
  std::string Notice() { return h.Text("AdaptiveText"); }
};

TEST_F(Adaptive, TenAttemptsNeverAdaptsAndSkipsTheDraw) {
  Attempts(10);
  h.random.Ints(4, 9);
  EXPECT_EQ(problem().getAdaptiveSeed(8), 4);  // uniform draw; no u was drawn
  EXPECT_EQ(h.random.pendingInts(), 1u);
  EXPECT_EQ(Notice(), "");
}

TEST_F(Adaptive, ElevenAttemptsAdaptsFourTimesInTen) {
  Attempts(11);
  h.random.Ints(4, 2);  // u = 4 adapts; third of the weakest (2, 3, 4 untried, 1 tried)
  EXPECT_EQ(problem().getAdaptiveSeed(8), 4);
  EXPECT_EQ(Notice(), "ADAPTING...");
  EXPECT_TRUE(h.engine.log().Contains("Giving Adaptive: 4"));

  h.random.Ints(5, 11);  // u = 5: uniform
  EXPECT_EQ(problem().getAdaptiveSeed(8), 11);
  EXPECT_EQ(h.random.pendingInts(), 0u);
}

TEST_F(Adaptive, OffNeverAdaptsAndSkipsTheDraw) {
  Attempts(50);
  h.gm.isAdaptive = false;
  h.random.Ints(1, 3);
  EXPECT_EQ(problem().getAdaptiveSeed(8), 1);
  EXPECT_EQ(h.random.pendingInts(), 1u);
  EXPECT_EQ(Notice(), "");
}

TEST_F(Adaptive, NoStatisticsIsUniform) {
  h.gm.bufferedStats.reset();
  h.random.Ints(12, 3);
  EXPECT_EQ(problem().getAdaptiveSeed(8), 12);
  EXPECT_EQ(h.random.pendingInts(), 1u);
}

TEST_F(Adaptive, NoticeSetAgainWithinTheSecondGoesWithTheEarlierClearing) {
  Attempts(20);
  h.random.Ints(1, 0);
  problem().getAdaptiveSeed(8);
  h.Seconds(0.5);
  h.random.Ints(1, 0);
  problem().getAdaptiveSeed(8);
  h.Seconds(0.45);
  EXPECT_EQ(Notice(), "ADAPTING...");
  h.Seconds(0.1);  // the first pick's second is over: its clearing takes the second notice too
  EXPECT_EQ(Notice(), "");
}

TEST_F(Adaptive, NoticeWaitsWhileThePlayClockStandsStill) {
  Attempts(20);
  h.random.Ints(1, 0);
  problem().getAdaptiveSeed(8);
  h.engine.clock().SetTimeScale(0);
  h.Frames(120);
  EXPECT_EQ(Notice(), "ADAPTING...");
  h.engine.clock().SetTimeScale(1);
  h.Seconds(1.05);
  EXPECT_EQ(Notice(), "");
}

TEST_F(Adaptive, MixedLevelAsksEachKindAboutAThird) {
  h.gm.CurrentLevel.problemtypes = 4;
  h.gm.CurrentLevel.timestables = {2, 7, 12};
  h.engine.SetRandom(std::make_unique<SeededRandom>(20240611));
  int count[4] = {};
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    problem().InitialiseProblem();
    ++count[problem().ProbType];
  }
  for (int kind = 1; kind <= 3; ++kind) {
    EXPECT_NEAR(count[kind] / double(n), 1.0 / 3, 0.04) << "kind " << kind;
  }
}

}  // namespace
}  // namespace brontix
