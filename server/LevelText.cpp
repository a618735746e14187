/*
 * Decides whether a level's text may be shown, refusing at the first test that fails. Characters
 * are checked first, so malformed UTF-8 never reaches the folds. Digits are then counted on one
 * folded copy, "www" is sought in another, and the contact filter has the last word.
 */
#include "server/LevelText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string>

#include "server/TextFold.h"

namespace brontix::server {
namespace {

bool Mark(UChar32 c) {
  // Spanish opens questions and cries; Urdu has its own comma, question mark and full stop.
  return c == ' ' || c == '.' || c == ',' || c == '!' || c == '?' || c == '\'' || c == '-' || c == 0x2019 ||
         c == 0xA1 || c == 0xBF || c == 0x060C || c == 0x061F || c == 0x06D4;
}

bool OnlyWordsAndMarks(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c = 0;
    U8_NEXT(p, i, n, c);
    // U8_NEXT moves i on and gives a negative c for malformed bytes.
    if (c < 0) return false;
    if (!(u_isalpha(c) || (c >= '0' && c <= '9') || Mark(c) || u_getCombiningClass(c) > 0 ||
          u_charType(c) == U_NON_SPACING_MARK))
      return false;
  }
  return true;
}

// A separator between two digits keeps the spaced count; other characters clear it. "077 009 001
// 23" reaches 3, 6, then 7 at the third group's first digit, past kMaxSpacedDigits; "1234" trips
// run at its fourth.
bool DigitsLookLikeANumber(const std::string& folded) {
  int run = 0, spaced = 0;
  for (size_t i = 0; i < folded.size(); ++i) {
    const char c = folded[i];
    if (c >= '0' && c <= '9') {
      if (++run > LevelText::kMaxDigitRun || ++spaced > LevelText::kMaxSpacedDigits) return true;
      continue;
    }
    run = 0;
    const bool joins = (c == ' ' || c == '.' || c == '-') && i > 0 && i + 1 < folded.size() &&
                       folded[i - 1] >= '0' && folded[i - 1] <= '9' && folded[i + 1] >= '0' && folded[i + 1] <= '9';
    if (!joins) spaced = 0;
  }
  return false;
}

}  // namespace

bool LevelText::Allowed(std::string_view utf8, const ContactFilter& contacts) {
  if (!OnlyWordsAndMarks(utf8)) return false;
  const std::string digits = TextFold::FoldKeepingDigits(utf8);
  if (DigitsLookLikeANumber(digits)) return false;
  if (TextFold::Fold(utf8).find("www") != std::string::npos) return false;
  return !contacts.Holds(utf8);
}

}  // namespace brontix::server
