#pragma once
// The device's player list: fetches the players linked to this device and shows a row each.
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class ExistingUsers : public Behaviour {
 public:
  std::shared_ptr<Object> Row;  // the row template (design)

  void Start() override { Refresh(); }
  // Fetches the list again; called when the list starts and after a player was added by code.
  void Refresh();
  Routine RefreshUsers();
};

}  // namespace brontix
