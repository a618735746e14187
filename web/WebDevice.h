#pragma once
// The browser as the game's device: an identifier made once (a random UUID) and kept in the
// page's localStorage, so the server's list of players on this tablet survives reloads; the
// network as the browser reports it, behind a switch that can turn it off (scripts).
#include <string>

#include "platform/Device.h"

namespace brontix {

class KeptStore;
class Log;

class WebDevice : public Device {
 public:
  // Keeps its id in the store as "device-id" (localStorage "brontix.device-id").
  WebDevice(KeptStore& store, Log& log);
  std::string UniqueId() const override { return id_; }
  Reachability reachability() const override;
  // True when a kept identifier did not read: this tablet's list of players is out of reach.
  bool lost() const { return lost_; }

  bool online = true;

 private:
  std::string id_;
  bool lost_ = false;
};

}  // namespace brontix
