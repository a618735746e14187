#pragma once
// Puts the player's coloured dinosaur on the play screen and starts the level's play clock.
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class GameDinosaur : public Behaviour {
 public:
  Ref<Object> Dino;  // the dinosaur made under this object

  void Start() override;
};

}  // namespace brontix
