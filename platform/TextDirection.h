#pragma once
// Which way a language and a text read, for layouts that change sides in Urdu while sums,
// numbers and typed answers stay left to right.
#include <string_view>

namespace brontix {

class TextDirection {
 public:
  // True for a language written right to left ("ur", "ar", "fa", "he"; "ur_PK" too).
  static bool RightToLeftLanguage(std::string_view code);
  // True when the text holds a letter of any script: a sum, a number or a score holds none.
  static bool HasLetters(std::string_view utf8);
};

}  // namespace brontix
