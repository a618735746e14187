#pragma once
// Country names in a language, from their two-letter codes. The catalogues carry none: the
// system has them for every language (ICU on the desktop, the browser's own Intl).
#include <string>
#include <string_view>

namespace brontix {

class CountryNames {
 public:
  virtual ~CountryNames() = default;
  // The name of code ("GB", "gb") in language ("cy"); "" when the code is not two letters,
  // is the unknown region "ZZ", or the tables name it in no such language.
  std::string Name(std::string_view code, std::string_view language) const;

 protected:
  // code is two capital letters here.
  virtual std::string Lookup(const std::string& code, std::string_view language) const = 0;
};

// Names nothing: a front end without tables, and the tests that want the stored name.
class NoCountryNames : public CountryNames {
 protected:
  std::string Lookup(const std::string&, std::string_view) const override { return {}; }
};

}  // namespace brontix
