#pragma once
// The JSON form of a fact book, the same on the server's "/facts" reply and in the game's
// file on the device: {"fluency": seconds (0 = no limit), "facts": [144 states, 1 x 1 first]}.
#include <optional>
#include <string>

#include "core/facts/FactBook.h"

namespace brontix::facts {

class FactBookJson {
 public:
  static std::string Write(const FactBook& book);
  // None when the text is not such a book (bad JSON, a missing or out-of-range value).
  static std::optional<FactBook> Read(const std::string& text);
};

}  // namespace brontix::facts
