#pragma once

#include <string>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

// How both stores keep grids and table lists in one text column each.
class StoreText {
 public:
  static std::string EncodeGrid(const Grid& g);
  static Grid DecodeGrid(const std::string& text);
  // Adds add into total, each cell held at the int the game reads.
  static void AddInto(Grid& total, const Grid& add);
  static std::string EncodeTables(const std::vector<int>& tables);
  static std::vector<int> DecodeTables(const std::string& text);
};

}  // namespace brontix::server
