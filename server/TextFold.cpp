#include "server/TextFold.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

namespace brontix::server {
namespace {

// Digits and symbols children use for letters.
char Letter(char c) {
  switch (c) {
    case '0': return 'o';
    case '1': case '!': case '|': return 'i';
    case '3': return 'e';
    case '4': case '@': return 'a';
    case '5': case '$': return 's';
    case '7': case '+': return 't';
    case '8': return 'b';
    case '9': return 'g';
    default: return c;
  }
}

struct SpoofCloser {
  void operator()(USpoofChecker* s) const { uspoof_close(s); }
};

// ICU's checkers are safe to share once made; made on first use, read only after.
const USpoofChecker& Spoof() {
  static const std::unique_ptr<USpoofChecker, SpoofCloser> checker = [] {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, SpoofCloser> s(uspoof_open(&err));
    if (U_FAILURE(err)) throw std::runtime_error(std::string("ICU spoof checker: ") + u_errorName(err));
    return s;
  }();
  return *checker;
}

const icu::Normalizer2& Nfkc(bool caseFold) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* n = caseFold ? icu::Normalizer2::getNFKCCasefoldInstance(err)
                                       : icu::Normalizer2::getNFDInstance(err);
  if (U_FAILURE(err)) throw std::runtime_error(std::string("ICU normaliser: ") + u_errorName(err));
  return *n;
}

// A letter outside ASCII as the ASCII it looks like; itself when it looks like none.
icu::UnicodeString Skeleton(UChar32 c) {
  icu::UnicodeString one(c), out;
  UErrorCode err = U_ZERO_ERROR;
  uspoof_getSkeletonUnicodeString(&Spoof(), 0, one, out, &err);
  if (U_FAILURE(err)) return one;
  for (int32_t i = 0; i < out.length(); ++i)
    if (out.charAt(i) >= 0x80) return one;
  out.toLower();
  return out;
}

// Arabic keyboards type yeh and kaf as their Arabic forms, Urdu ones as the Urdu forms: one
// word either way.
UChar32 UrduLetter(UChar32 c) {
  switch (c) {
    case 0x064A: case 0x0649: return 0x06CC;  // yeh, alef maksura -> Farsi yeh
    case 0x0643: return 0x06A9;                // kaf -> keheh
    case 0x0647: return 0x06C1;                // heh -> heh goal
    default: return c;
  }
}

bool Separator(char c) { return c == ' ' || c == '.' || c == '-' || c == '_'; }
bool Alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "f u c k" and "s.n.a.p" read as the words they spell: a run of two or more single
// characters, each one apart from the next by one separator, loses its separators.
std::string JoinSingles(const std::string& s) {
  std::string out;
  size_t i = 0;
  const auto single = [&](size_t k) {
    return k < s.size() && Alnum(s[k]) && (k == 0 || !Alnum(s[k - 1])) && (k + 1 >= s.size() || !Alnum(s[k + 1]));
  };
  while (i < s.size()) {
    if (single(i) && i + 2 < s.size() && Separator(s[i + 1]) && single(i + 2)) {
      out.push_back(s[i]);
      while (i + 2 < s.size() && Separator(s[i + 1]) && single(i + 2)) {
        out.push_back(s[i + 2]);
        i += 2;
      }
      ++i;
      continue;
    }
    out.push_back(s[i++]);
  }
  return out;
}

std::string FoldWith(std::string_view utf8, bool digitsAsLetters) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::UnicodeString folded =
      Nfkc(true).normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))), err);
  if (U_FAILURE(err)) return std::string(utf8);
  const icu::UnicodeString split = Nfkc(false).normalize(folded, err);
  if (U_FAILURE(err)) return std::string(utf8);
  icu::UnicodeString plain;
  for (int32_t i = 0; i < split.length();) {
    const UChar32 c = split.char32At(i);
    i += U16_LENGTH(c);
    const int8_t type = u_charType(c);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK) continue;
    if (c < 0x80) plain.append(c);
    else plain.append(Skeleton(UrduLetter(c)));
  }
  std::string out;
  plain.toUTF8String(out);
  if (digitsAsLetters)
    for (char& c : out) c = Letter(c);
  return JoinSingles(out);
}

}  // namespace

std::string TextFold::Fold(std::string_view utf8) { return FoldWith(utf8, true); }

std::string TextFold::FoldKeepingDigits(std::string_view utf8) { return FoldWith(utf8, false); }

bool TextFold::HasControlOrFormat(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto n = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0) return true;
    const int8_t type = u_charType(c);
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) return true;
  }
  return false;
}

}  // namespace brontix::server
