#pragma once

#include <string>

#include "server/Store.h"

namespace brontix::server {

// What the level editor can make, and nothing more: a shared level outside
// these choices (a million lives, theme 99) would break every game that opens it.
class LevelLimits {
 public:
  static constexpr int kTimes[] = {5, 10, 15, 20, 30, 45};
  static constexpr int kLives[] = {1, 2, 3, 5, 10};
  static constexpr int kMaxLives = 10;
  static constexpr int kKinds = 4;        // problem types 1..4
  static constexpr int kThemes = 6;       // 0..5
  static constexpr int kCalculators = 4;  // 0..3
  static constexpr int kKeys = 4;         // 0..3
  static constexpr size_t kMaxNameChars = 30;
  static constexpr size_t kMaxDescriptionChars = 120;

  // Throws BadInput naming the first field out of bounds.
  static void Check(const LevelData& level);
  // Characters, not bytes, as the editor's text fields count them.
  static size_t CountChars(const std::string& utf8);
};

}  // namespace brontix::server
