#pragma once
// The device: its unique identifier and whether it reaches the internet.
#include <string>

namespace brontix {

enum class Reachability { None, Carrier, LocalNetwork };

class Device {
 public:
  virtual ~Device() = default;
  virtual std::string UniqueId() const = 0;
  virtual Reachability reachability() const = 0;
};

// A device whose answers are set by hand (tests, and the game's own --device-id flag).
class FixedDevice : public Device {
 public:
  explicit FixedDevice(std::string id = "test-device") : id(std::move(id)) {}
  std::string UniqueId() const override { return id; }
  Reachability reachability() const override { return online ? Reachability::LocalNetwork : Reachability::None; }
  std::string id;
  bool online = true;
};

// A short form of the identifier, safe to write to a log.
inline std::string ShortDeviceId(const std::string& id) {
  return id.size() <= 4 ? std::string("****") : id.substr(0, 4) + "...";
}

}  // namespace brontix
