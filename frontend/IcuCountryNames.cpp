#include "frontend/IcuCountryNames.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace brontix {

std::string IcuCountryNames::Lookup(const std::string& code, std::string_view language) const {
  const std::string region = "und_" + code;
  const std::string display(language);
  UChar name[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getDisplayCountry(region.c_str(), display.c_str(), name, 128, &status);
  // The default warning: ICU has no such language and answered in the process's own, or has
  // no name for the region and gave its code back. Either way the stored name is better.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0) return {};
  char utf8[512];
  int32_t written = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(utf8, sizeof utf8, &written, name, length, &status);
  if (U_FAILURE(status)) return {};
  return std::string(utf8, written);
}

}  // namespace brontix
