#pragma once
// Random version-4 UUIDs drawn from the system's random source, never from the game's seeded
// draws: two runs started in the same second must not make the same id.
#include <string>

namespace brontix {

struct Uuid {
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case.
  static std::string New();
  // Any UUID in that shape, lower case.
  static bool Is(const std::string& text);
};

}  // namespace brontix
