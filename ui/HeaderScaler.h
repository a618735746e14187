#pragma once
// Sizes a header strip to a tenth of its container's height, less a margin, and sets it 10
// units below the container's top edge.
#include "platform/Behaviour.h"

namespace brontix {

class Object;

class HeaderScaler : public Copyable<HeaderScaler, Behaviour> {
 public:
  void Start() override;

  Object* Container = nullptr;  // its own object
  Object* Header = nullptr;     // its child "Header"
};

}  // namespace brontix
