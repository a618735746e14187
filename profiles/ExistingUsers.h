#pragma once
// The device's player list: fetches the players linked to this device and shows a row each.
// When the server cannot be reached it says so, with a button to try again, rather than
// showing an empty list that invites the child to make the same dinosaur a second time.
#include <memory>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class ExistingUsers : public Behaviour {
 public:
  static constexpr const char* kUnreachableText = N_("The Dinosaur server could not be reached.");
  // On the empty list when the device's own id did not read, so its players cannot be listed.
  static constexpr const char* kDeviceListLostText =
      N_("The list of Dinosaurs on this device could not be read. Tap I HAVE A SECRET CODE to bring yours back!");

  std::shared_ptr<Object> Row;  // the row template (design)

  void Start() override;
  // Fetches the list again; called when the list starts and after a player was added by code.
  void Refresh();
  Routine RefreshUsers();
};

}  // namespace brontix
