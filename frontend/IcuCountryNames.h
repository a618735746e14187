#pragma once
// Country names from ICU's locale data (the same library as the bidi runs).
#include "platform/CountryNames.h"

namespace brontix {

class IcuCountryNames : public CountryNames {
 protected:
  std::string Lookup(const std::string& code, std::string_view language) const override;
};

}  // namespace brontix
