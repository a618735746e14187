#pragma once

#include <string_view>

#include "server/ContactFilter.h"

namespace brontix::server {

// What a level's name and description may hold: words and a few marks, never a way to
// reach the child who reads them (a number, an address, a handle, a contact word).
class LevelText {
 public:
  static constexpr const char* kRefusal = "Level names can't hold contact details";
  // Longer runs of digits are phone numbers and handles.
  static constexpr int kMaxDigitRun = 3;
  // Digit groups split by single spaces, dots or dashes ("077 009 001 23") count together.
  static constexpr int kMaxSpacedDigits = 6;

  // True when the text keeps to letters, digits, spaces and . , ! ? ' - and carries no contact.
  static bool Allowed(std::string_view utf8, const ContactFilter& contacts);
};

}  // namespace brontix::server
