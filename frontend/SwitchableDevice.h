#pragma once
// The device as the game sees it, with a switch that makes it report no network (--offline,
// and the script command "network off").
#include <memory>

#include "platform/Device.h"

namespace brontix {

class SwitchableDevice : public Device {
 public:
  explicit SwitchableDevice(std::unique_ptr<Device> inner) : inner_(std::move(inner)) {}
  std::string UniqueId() const override { return inner_->UniqueId(); }
  Reachability reachability() const override {
    return online ? inner_->reachability() : Reachability::None;
  }
  bool online = true;

 private:
  std::unique_ptr<Device> inner_;
};

}  // namespace brontix
