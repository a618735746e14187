#pragma once
// Header-only, so the server may use it without linking the engine.
#include <string>

namespace brontix {

// The text without the blanks and line ends around it.
inline std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace brontix
