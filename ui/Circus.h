#pragma once
// Breaks its sprite into pieces on a tap and puts it back together on a secondary click.
// On a touch screen there is no secondary click, so a broken sprite stays broken there.
#include "platform/Behaviour.h"

namespace brontix {

class Circus : public Copyable<Circus, Behaviour> {
 public:
  bool shattered = false;
  void Update() override;
};

}  // namespace brontix
