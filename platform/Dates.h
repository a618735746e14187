#pragma once
// Wall-clock dates: UTC now as Unix seconds (replaceable in tests), and local date text.
#include <array>
#include <cstdint>
#include <string>

namespace brontix {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 UTC.
  virtual int64_t NowUnix() const;
};

// A wall clock that says what it is told.
class FixedWallClock : public WallClock {
 public:
  explicit FixedWallClock(int64_t now) : now(now) {}
  int64_t NowUnix() const override { return now; }
  int64_t now;
};

// The month names a date is written with, January first; the shown language's come from its
// catalogue, so the caller passes them in.
struct MonthNames {
  std::array<std::string, 12> full;
  std::array<std::string, 12> shortened;
  static const MonthNames& English();
};

// Unix seconds as local date text. Pattern letters: dd, d (day), MMMM (full month name),
// MMM (short name), MM (month number), yyyy (year), HH, mm, ss; other characters as they are.
std::string LocalDateText(int64_t unixSeconds, const std::string& pattern,
                          const MonthNames& months = MonthNames::English());

}  // namespace brontix
