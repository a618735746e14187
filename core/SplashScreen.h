#pragma once
// The splash: waits for a tap anywhere, then opens the profile selection a quarter second later.
#include "platform/Behaviour.h"

namespace brontix {

class SplashScreen : public Behaviour {
 public:
  static constexpr double kDelay = 0.25;
  void Start() override;
  // Each tap starts its own wait.
  void Click();
  Routine GoOn();
};

}  // namespace brontix
