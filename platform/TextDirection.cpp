#include "platform/TextDirection.h"

#include <cstdint>

namespace brontix {

namespace {

// The next code point of a UTF-8 text, or -1 for a broken sequence.
int32_t Next(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0) return -1;
  int32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

bool Letter(int32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Latin letters with accents (not the multiplication and division signs among them).
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  // Greek, Cyrillic, Hebrew, Arabic and the scripts after them; not punctuation, arrows or maths.
  if (c >= 0x370 && c < 0x2000) return true;
  return c >= 0x3040 && !(c >= 0xFE00 && c <= 0xFE0F);
}

}  // namespace

bool TextDirection::RightToLeftLanguage(std::string_view code) {
  const std::string_view base = code.substr(0, code.find_first_of("_-.@"));
  return base == "ur" || base == "ar" || base == "fa" || base == "he" || base == "ps" || base == "sd" || base == "yi";
}

bool TextDirection::HasLetters(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();)
    if (Letter(Next(utf8, i))) return true;
  return false;
}

}  // namespace brontix
