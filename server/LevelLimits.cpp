/*
 * Checks a level against the editor's choices and throws BadInput at the first field that fails.
 * The numbers are tested through Require, then the two texts by their length from CountChars.
 */
#include "server/LevelLimits.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "server/BadInput.h"

namespace brontix::server {
namespace {

template <size_t N>
bool OneOf(const int (&choices)[N], int v) {
  return std::find(std::begin(choices), std::end(choices), v) != std::end(choices);
}

void Require(bool ok, const char* field) {
  if (!ok) throw BadInput(std::string("not one of the editor's choices in field '") + field + "'");
}

}  // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
size_t LevelLimits::CountChars(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void LevelLimits::Check(const LevelData& l) {
  const std::set<int> tables(l.timestables.begin(), l.timestables.end());
  // A smaller set means a repeated table: {2, 2, 3} leaves 2 of 3. The set is sorted, so its ends
  // give the range; the empty test must come first.
  Require(!tables.empty() && tables.size() == l.timestables.size() && *tables.begin() >= 1 && *tables.rbegin() <= 12,
          "timestables");
  Require(OneOf(kTimes, l.problemtime), "problemtime");
  Require(OneOf(kLives, l.lives), "lives");
  Require(l.problemtypes >= 1 && l.problemtypes <= kKinds, "problemtypes");
  Require(l.theme >= 0 && l.theme < kThemes, "theme");
  Require(l.calc >= 0 && l.calc < kCalculators, "calc");
  Require(l.keys >= 0 && l.keys < kKeys, "keys");
  if (CountChars(l.levelname) > kMaxNameChars) throw BadInput("too long: field 'levelname'");
  if (CountChars(l.leveldescription) > kMaxDescriptionChars) throw BadInput("too long: field 'leveldescription'");
}

}  // namespace brontix::server
