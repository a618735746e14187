#pragma once

#include <string>
#include <string_view>

namespace brontix::server {

// The one reading of a text that the word filter and the contact filter both match against,
// so a look-alike letter, a mark or a spacing trick fools neither.
class TextFold {
 public:
  // NFKC with case folding (which also drops invisible characters), combining marks removed,
  // every non-ASCII letter read as the ASCII letters it looks like (ICU's confusable
  // skeleton, after Arabic yeh, kaf and heh are read as Urdu's), digits and symbols read as letters (0 o, 1 i, 3 e, 4 a, 5 s, 7 t, @ a, $ s, ...),
  // and single letters spaced or dotted apart joined ("f u c k", "s.n.a.p").
  static std::string Fold(std::string_view utf8);
  // The same without reading digits as letters, for rules about numbers.
  static std::string FoldKeepingDigits(std::string_view utf8);
  // True when the text holds a control or format character (Unicode Cc or Cf), or is not UTF-8.
  static bool HasControlOrFormat(std::string_view utf8);
};

}  // namespace brontix::server
