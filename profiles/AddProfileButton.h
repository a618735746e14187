#pragma once
// Opens the profile creation screen in place of the player list.
#include "platform/Behaviour.h"

namespace brontix {

class AddProfileButton : public Behaviour {
 public:
  void Start() override;
  void Click();
};

}  // namespace brontix
