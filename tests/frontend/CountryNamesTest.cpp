#include <gtest/gtest.h>

#include "frontend/IcuCountryNames.h"

namespace brontix {
namespace {

// ICU's own names, in the languages the game ships: a friend's country as a child there reads it.
TEST(IcuCountryNames, NamesACodeInTheShownLanguage) {
  struct Case {
    const char *code, *language, *name;
  };
  const Case cases[] = {
      {"GB", "en", "United Kingdom"},  {"GB", "cy", "Y Deyrnas Unedig"}, {"GB", "es", "Reino Unido"},
      {"GB", "fr", "Royaume-Uni"},     {"GB", "pl", "Wielka Brytania"},  {"GB", "ur", "سلطنت متحدہ"},
      {"DE", "cy", "Yr Almaen"},       {"DE", "fr", "Allemagne"},        {"DE", "pl", "Niemcy"},
      {"PK", "ur", "پاکستان"},         {"US", "es", "Estados Unidos"},   {"FR", "cy", "Ffrainc"},
      // The geolocation's codes are capitals; a stored one in small letters names the same.
      {"pl", "pl", "Polska"},
  };
  IcuCountryNames names;
  for (const Case& c : cases) EXPECT_EQ(names.Name(c.code, c.language), c.name) << c.code << " in " << c.language;
}

// Nothing named is the caller's cue to show the stored name: never a code, ICU's "Unknown
// Region", or a name in a language other than the one asked for.
TEST(IcuCountryNames, NamesNothingItCannotNameInThatLanguage) {
  struct Case {
    const char *code, *language;
  };
  const Case cases[] = {{"QQ", "en"}, {"ZZ", "fr"}, {"zz", "cy"}, {"", "en"},  {"G", "en"},  {"GBR", "en"},
                        {"G1", "en"}, {"É", "fr"},  {"GB", ""},   {"GB", "qps"}, {"DE", "xx"}};
  IcuCountryNames names;
  for (const Case& c : cases) EXPECT_EQ(names.Name(c.code, c.language), "") << c.code << " in " << c.language;
}

}  // namespace
}  // namespace brontix
