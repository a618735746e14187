/*
 * Checks a level's likes and the twelve-row answer grid, both on plain records in memory. The
 * likes are a list that may hold one id several times, with a count that must agree with it. The
 * grid is stored by row but read by table, so GetStats has to gather one entry from each row.
 */
#include "core/Records.h"

#include <gtest/gtest.h>

namespace brontix {
namespace {

using Ids = std::vector<std::string>;

TEST(LevelLikes, AddTwiceThenRemoveOnceLeavesOne) {
  Level level;
  level.likeslist = {"AAAA1111"};
  level.likescount = 1;
  level.AddLike("ME000001");
  // A second like by the same id is a second entry, so one removal takes the list from three to
  // two.
  level.AddLike("ME000001");
  EXPECT_EQ(level.likeslist, (Ids{"AAAA1111", "ME000001", "ME000001"}));
  level.RemoveLike("ME000001");
  EXPECT_EQ(level.likeslist, (Ids{"AAAA1111", "ME000001"}));
  EXPECT_EQ(level.likescount, 2);  // the shown count follows the list
}

TEST(LevelLikes, RemoveTakesOnlyTheFirstOccurrenceAndIgnoresStrangers) {
  Level level;
  level.likeslist = {"B", "ME", "C", "ME"};
  level.RemoveLike("NOBODY");
  EXPECT_EQ(level.likeslist, (Ids{"B", "ME", "C", "ME"}));
  // The ME at index 1 goes and the later one moves up from index 3 to 2.
  level.RemoveLike("ME");
  EXPECT_EQ(level.likeslist, (Ids{"B", "C", "ME"}));
  Level empty;
  empty.RemoveLike("ME");
  EXPECT_TRUE(empty.likeslist.empty());
}

// Row k holds k*100 + j in entry j, so every cell says where it came from.
StatsObj NumberedGrid() {
  StatsObj grid;
  // The rows are separate members, so pointers let the loop fill them by number.
  std::vector<int>* rows[] = {&grid.row1, &grid.row2, &grid.row3,  &grid.row4,
                              &grid.row5, &grid.row6, &grid.row7,  &grid.row8,
                              &grid.row9, &grid.row10, &grid.row11, &grid.row12};
  for (int k = 1; k <= 12; ++k)
    for (int j = 1; j <= 12; ++j) rows[k - 1]->push_back(k * 100 + j);
  return grid;
}

TEST(StatsObjGetStats, ReadsTheColumnOfOneTable) {
  const StatsObj grid = NumberedGrid();
  for (int table : {1, 7, 12}) {
    const auto column = grid.GetStats(table);
    // Entry k comes from row k + 1: for table 7, column[2] is 307.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(column[k], (k + 1) * 100 + table) << table;
  }
}

TEST(StatsObjGetStats, RowKStartingWithKGivesOneToTwelve) {
  // One entry per row is enough for table 1, which reads index 0.
  StatsObj grid;
  grid.row1 = {1};   grid.row2 = {2};   grid.row3 = {3};   grid.row4 = {4};
  grid.row5 = {5};   grid.row6 = {6};   grid.row7 = {7};   grid.row8 = {8};
  grid.row9 = {9};   grid.row10 = {10}; grid.row11 = {11}; grid.row12 = {12};
  const std::array<int, 12> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(grid.GetStats(1), expected);
}

TEST(StatsObjGetStats, ShortRowsAndBadTablesReadZero) {
  StatsObj grid = NumberedGrid();
  // Table 5 reads index 4, past this row's end, so its place gives 0 while row 1 still gives 105.
  grid.row3 = {1, 2};  // too short for table 5
  grid.row9.clear();
  const auto column = grid.GetStats(5);
  EXPECT_EQ(column[2], 0);
  EXPECT_EQ(column[8], 0);
  EXPECT_EQ(column[0], 105);
  const std::array<int, 12> zeros{};
  EXPECT_EQ(grid.GetStats(0), zeros);
  EXPECT_EQ(grid.GetStats(13), zeros);
  EXPECT_EQ(grid.GetStats(-1), zeros);
  EXPECT_TRUE(grid.Row(0).empty());
  EXPECT_TRUE(grid.Row(13).empty());
}

}  // namespace
}  // namespace brontix
