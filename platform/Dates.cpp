/*
 * Reads the system clock and writes a moment as local date text. LocalDateText splits the Unix
 * seconds into calendar fields in the system's time zone once, then walks the pattern, replacing
 * letter groups and copying other characters.
 */
#include "platform/Dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace brontix {

int64_t WallClock::NowUnix() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

const MonthNames& MonthNames::English() {
  static const MonthNames kEnglish{
      {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
       "November", "December"},
      {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
  return kEnglish;
}

std::string LocalDateText(int64_t unixSeconds, const std::string& pattern, const MonthNames& months) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto two = [](int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return std::string(b);
  };
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    // The longer groups must be tested first: with "MM" ahead of "MMMM", March would come out as
    // "0303". tm_mon counts from 0, so March is 2, which indexes the name arrays directly but
    // needs 1 added when shown as a number.
    auto starts = [&](const char* p) { return pattern.compare(i, std::char_traits<char>::length(p), p) == 0; };
    if (starts("yyyy")) { out += std::to_string(tm.tm_year + 1900); i += 4; }
    else if (starts("MMMM")) { out += months.full[static_cast<size_t>(tm.tm_mon)]; i += 4; }
    else if (starts("MMM")) { out += months.shortened[static_cast<size_t>(tm.tm_mon)]; i += 3; }
    else if (starts("MM")) { out += two(tm.tm_mon + 1); i += 2; }
    else if (starts("dd")) { out += two(tm.tm_mday); i += 2; }
    else if (starts("d")) { out += std::to_string(tm.tm_mday); i += 1; }
    else if (starts("HH")) { out += two(tm.tm_hour); i += 2; }
    else if (starts("mm")) { out += two(tm.tm_min); i += 2; }
    else if (starts("ss")) { out += two(tm.tm_sec); i += 2; }
    else { out += pattern[i]; i += 1; }
  }
  return out;
}

}  // namespace brontix
