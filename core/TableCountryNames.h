#pragma once
// Country names from tables the build made, one <folder>/<language>.json each ({"DE": "Yr
// Almaen"}): for a browser whose own names lack the language. Each table is read once.
#include <map>
#include <string>

#include "platform/CountryNames.h"

namespace brontix {

class TableCountryNames : public CountryNames {
 public:
  explicit TableCountryNames(std::string folder) : folder_(std::move(folder)) {}

 protected:
  std::string Lookup(const std::string& code, std::string_view language) const override;

 private:
  std::string folder_;
  // language -> code -> name; a language without a readable table holds an empty one.
  mutable std::map<std::string, std::map<std::string, std::string>, std::less<>> read_;
};

}  // namespace brontix
