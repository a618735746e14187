#pragma once
// This computer as the game's device: an identifier made once (a random UUID) and kept in the
// user's configuration folder, so the server's list of players on this device survives
// restarts; and internet reachability from the network interfaces that are up. The identifier
// is about the machine, never about a player.
#include <string>

#include "platform/Catalogue.h"
#include "platform/Device.h"

namespace brontix {

class Log;

class StoredDevice : public Device {
 public:
  // Said once at launch when the identifier cannot be kept.
  static constexpr const char* kNotKeptToast =
      N_("This computer cannot keep the game's files, so it will forget its dinosaurs. "
         "Your secret code brings yours back.");

  static constexpr const char* kFile = "device-id";

  // Reads "<configDir>/device-id", or makes and writes it. Without a usable folder the
  // identifier lasts for this run only, and the log says why.
  StoredDevice(const std::string& configDir, Log& log);

  std::string UniqueId() const override { return id_; }
  Reachability reachability() const override;
  // False when the identifier could not be kept, so the next run will be a new device.
  bool kept() const { return kept_; }
  // True when a kept identifier did not read: this device's list of players is out of reach.
  bool lost() const { return lost_; }

  // A random version-4 UUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case.
  static std::string NewUuid();
  static bool IsUuid(const std::string& text);

  // Counts a running loopback interface as a network (the game's server is on this machine).
  bool loopbackCounts = false;

 private:
  std::string id_;
  bool kept_ = true;
  bool lost_ = false;
};

}  // namespace brontix
