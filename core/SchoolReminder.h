#pragma once
// When the school question may come back after NOT NOW: a month later, not at the next sign-in.
// Kept on the device by public id (one line a player), as the device's other small files are.
#include <cstdint>
#include <string>

namespace brontix {

class SchoolReminder {
 public:
  static constexpr const char* kFile = "school-later";
  static constexpr int64_t kWaitSeconds = 30 * 24 * 3600;

  // True when the player has not put the question off, or did so 30 days or more ago.
  static bool Due(const std::string& configDir, const std::string& player, int64_t now);
  // Notes that the player put the question off now; false when it could not be kept.
  static bool PutOff(const std::string& configDir, const std::string& player, int64_t now);
};

}  // namespace brontix
