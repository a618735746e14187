#pragma once
// Dates as the shown language writes them: its month names and its order of day, month and
// year come from the catalogue; English when there is no game state.
#include <cstdint>
#include <string>

#include "platform/Dates.h"

namespace brontix {

class GameManager;

class ShownDate {
 public:
  // "05 March 2019": Unix seconds as a day of the device's time zone.
  static std::string Long(const GameManager* gm, int64_t unixSeconds);
  // "05 Mar".
  static std::string Short(const GameManager* gm, int64_t unixSeconds);
  static MonthNames Months(const GameManager* gm);
};

}  // namespace brontix
