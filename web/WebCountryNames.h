#pragma once
// Country names from the browser's Intl.DisplayNames, the page's own; for a language the browser
// lacks (Chromium has no Welsh), from the tables packed with the program.
#include "core/TableCountryNames.h"

namespace brontix {

class WebCountryNames : public CountryNames {
 public:
  explicit WebCountryNames(std::string folder) : packed_(std::move(folder)) {}

 protected:
  std::string Lookup(const std::string& code, std::string_view language) const override;

 private:
  TableCountryNames packed_;
};

}  // namespace brontix
