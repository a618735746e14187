#pragma once
// When the school question may come back after NOT NOW: a month later, not at the next sign-in.
// Kept on the device by public id (one line a player) with the game's other small texts: a file
// in the config folder, the page's own storage in a browser.
#include <cstdint>
#include <string>

namespace brontix {

class KeptStore;

class SchoolReminder {
 public:
  static constexpr const char* kFile = "school-later";
  static constexpr int64_t kWaitSeconds = 30 * 24 * 3600;

  // True when the player has not put the question off, or did so 30 days or more ago.
  static bool Due(const KeptStore& kept, const std::string& player, int64_t now);
  // Notes that the player put the question off now; false when it could not be kept.
  static bool PutOff(KeptStore& kept, const std::string& player, int64_t now);
};

}  // namespace brontix
