/*
 * Updates a level's like list together with its count, and turns the row-wise statistics grid into
 * the column of one times table.
 */
#include "core/Records.h"

#include <algorithm>

namespace brontix {

void Level::AddLike(const std::string& userId) {
  likeslist.push_back(userId);
  ++likescount;
}

void Level::RemoveLike(const std::string& userId) {
  auto it = std::find(likeslist.begin(), likeslist.end(), userId);
  if (it == likeslist.end()) return;
  likeslist.erase(it);
  // likescount is a number of its own, not the list's length, so the guard keeps it from going
  // below 0.
  if (likescount > 0) --likescount;
}

const std::vector<int>& StatsObj::Row(int k) const {
  // Static, because the reference returned for any other k must outlive the call.
  static const std::vector<int> kNoRow;
  switch (k) {
    case 1: return row1;
    case 2: return row2;
    case 3: return row3;
    case 4: return row4;
    case 5: return row5;
    case 6: return row6;
    case 7: return row7;
    case 8: return row8;
    case 9: return row9;
    case 10: return row10;
    case 11: return row11;
    case 12: return row12;
    default: return kNoRow;
  }
}

std::array<int, 12> StatsObj::GetStats(int table) const {
  std::array<int, 12> column{};
  if (table < 1 || table > 12) return column;
  const auto entry = static_cast<size_t>(table - 1);
  // Table 7 takes index 6 of each row; a row of five entries leaves its element at 0.
  for (int k = 0; k < 12; ++k) {
    const std::vector<int>& row = Row(k + 1);
    if (entry < row.size()) column[static_cast<size_t>(k)] = row[entry];
  }
  return column;
}

}  // namespace brontix
