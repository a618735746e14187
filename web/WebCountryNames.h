#pragma once
// Country names from the browser's Intl.DisplayNames: the page's own tables, no download.
#include "platform/CountryNames.h"

namespace brontix {

class WebCountryNames : public CountryNames {
 protected:
  std::string Lookup(const std::string& code, std::string_view language) const override;
};

}  // namespace brontix
