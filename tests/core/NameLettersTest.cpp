// The typed part of a name: which letters count, and their capitals.
#include <gtest/gtest.h>

#include "core/NameLetters.h"

namespace brontix {
namespace {

// Twelve letters pass, thirteen and none fail. Accented Latin letters count, but one digit, space,
// hyphen, look-alike Cyrillic letter, zero width joiner or stray byte 0xFF spoils the name.
TEST(NameLetters, LettersOnlyOneToTwelve) {
  struct Case {
    // UTF-8 bytes as escapes; a literal is split where a hex digit follows, or \xA1 and the A
    // after it would be read as one number.
    const char* typed;
    bool valid;
  } cases[] = {{"SAM", true},          {"\xC3\x89LODIE", true}, {"\xC5\x81UKASZ", true}, {"\xC8\x98TEFAN", true},
               {"ABCDEFGHIJKL", true}, {"", false},             {"ABCDEFGHIJKLM", false}, {"SAM1", false},
               {"SAM B", false},       {"SAM-B", false},        {"\xC3\x97", false},  // the times sign
               {"\xD0\xA1" "AM", false},                                            // Cyrillic Es
               {"SA\xE2\x80\x8DM", false}, {"\xFF", false}};
  for (const auto& c : cases) EXPECT_EQ(NameLetters::Valid(c.typed), c.valid) << c.typed;
}

// No single offset gives the capital: ë drops by 0x20, ł and ş by one, and ÿ (U+00FF) goes up to
// U+0178.
TEST(NameLetters, CapitalsOfAccentedLettersToo) {
  struct Case {
    const char* typed;
    const char* upper;
  } cases[] = {{"sam", "SAM"},
               {"zo\xC3\xAB", "ZO\xC3\x8B"},                  // ë
               {"\xC5\x82ukasz", "\xC5\x81UKASZ"},            // ł
               {"\xC5\x9F" "erban", "\xC5\x9E" "ERBAN"},      // ş
               {"\xC4\xBE" "ubo", "\xC4\xBD" "UBO"},          // ľ
               {"\xC5\xBC" "ofia", "\xC5\xBB" "OFIA"},        // ż
               {"\xC8\x99tefan", "\xC8\x98TEFAN"},            // ș
               {"\xC3\xBF", "\xC5\xB8"},                      // ÿ
               {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},      // ß stays
               {"\xC3\x89LODIE", "\xC3\x89LODIE"}};
  for (const auto& c : cases) EXPECT_EQ(NameLetters::Upper(c.typed), c.upper) << c.typed;
}

}  // namespace
}  // namespace brontix
