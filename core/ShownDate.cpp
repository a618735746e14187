#include "core/ShownDate.h"

#include "core/GameManager.h"

namespace brontix {

MonthNames ShownDate::Months(const GameManager* gm) {
  // Written out, not built from "January" and a number, so xgettext finds each one.
  static constexpr const char* kFull[] = {
      // TRANSLATORS: a month as it stands in a date such as "05 March 2019" (in Polish the genitive, "marca").
      NC_("in a date", "January"), NC_("in a date", "February"), NC_("in a date", "March"),
      NC_("in a date", "April"), NC_("in a date", "May"), NC_("in a date", "June"), NC_("in a date", "July"),
      NC_("in a date", "August"), NC_("in a date", "September"), NC_("in a date", "October"),
      NC_("in a date", "November"), NC_("in a date", "December")};
  static constexpr const char* kShort[] = {
      // TRANSLATORS: a month shortened, as in "05 Mar" under a bar of a chart; a few letters.
      NC_("short month", "Jan"), NC_("short month", "Feb"), NC_("short month", "Mar"), NC_("short month", "Apr"),
      NC_("short month", "May"), NC_("short month", "Jun"), NC_("short month", "Jul"), NC_("short month", "Aug"),
      NC_("short month", "Sep"), NC_("short month", "Oct"), NC_("short month", "Nov"), NC_("short month", "Dec")};
  if (!gm) return MonthNames::English();
  MonthNames names;
  for (size_t m = 0; m < 12; ++m) {
    names.full[m] = gm->Translate(kFull[m]);
    names.shortened[m] = gm->Translate(kShort[m]);
  }
  return names;
}

std::string ShownDate::Long(const GameManager* gm, int64_t unixSeconds) {
  const MonthNames months = Months(gm);
  // TRANSLATORS: a date: {day} has two digits ("05"), {month} is the month's name, {year} four digits.
  return TrOr(gm, NC_("date", "{day} {month} {year}"),
              {{"day", LocalDateText(unixSeconds, "dd")},
               {"month", LocalDateText(unixSeconds, "MMMM", months)},
               {"year", LocalDateText(unixSeconds, "yyyy")}});
}

std::string ShownDate::Short(const GameManager* gm, int64_t unixSeconds) {
  const MonthNames months = Months(gm);
  // TRANSLATORS: a short date under a bar of a chart: {day} has two digits, {month} is shortened.
  return TrOr(gm, NC_("short date", "{day} {month}"),
              {{"day", LocalDateText(unixSeconds, "dd")}, {"month", LocalDateText(unixSeconds, "MMM", months)}});
}

}  // namespace brontix
