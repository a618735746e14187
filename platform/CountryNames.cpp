#include "platform/CountryNames.h"

namespace brontix {

std::string CountryNames::Name(std::string_view code, std::string_view language) const {
  if (code.size() != 2 || language.empty()) return {};
  std::string upper;
  for (char c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return {};
    upper += c;
  }
  // The tables name "ZZ" ("Unknown Region"); a child is better shown what the server kept.
  if (upper == "ZZ") return {};
  std::string name = Lookup(upper, language);
  return name == upper ? std::string() : name;
}

}  // namespace brontix
