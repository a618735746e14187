#pragma once
// Closes a dialog scene from its own button, and resumes the game if the dialog had paused it.
#include <string>

#include "platform/Behaviour.h"

namespace brontix {

class DismissModal : public Copyable<DismissModal, Behaviour> {
 public:
  void Start() override;
  void Click();

  std::string Scene;  // design: the scene it closes
};

}  // namespace brontix
