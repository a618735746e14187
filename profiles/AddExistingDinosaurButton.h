#pragma once
// Opens the secret-code dialog on top of the player list, in its add mode.
#include "platform/Behaviour.h"

namespace brontix {

class AddExistingDinosaurButton : public Behaviour {
 public:
  void Start() override;
  void Click();
  Routine OpenDialog();
};

}  // namespace brontix
