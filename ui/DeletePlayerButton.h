#pragma once
// Press and hold in the settings dialog to delete the player for good, on the server and
// every device: the strip turns from green to red as the hold goes on; letting go early runs
// it back. Once deleted, the game goes back to the player list.
#include <string>

#include "platform/Catalogue.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class PointerEvents;

class DeletePlayerButton : public Behaviour {
 public:
  // 100 steps of 0.02 s, two frames each at 60 a second: a hold of about 3.3 s.
  static constexpr float kStep = 0.01f;
  static constexpr double kStepSeconds = 0.02;
  static constexpr const char* kIdle = N_("HOLD TO DELETE THIS DINOSAUR FOR GOOD");
  // Deep orange: a warning, dark enough for white text.
  static constexpr Color kWarn{0.78f, 0.33f, 0.04f, 1};

  Gradient GreenToRed;  // design
  float holdTime = 0;
  bool sent = false;

  void Start() override;
  void PointerDown();
  void PointerUp();

 private:
  Routine HoldUp();
  Routine LetGo();
  Routine Delete();
  void Caption(const std::string& text);
  void Paint();

  RoutineHandle running_;
  PointerEvents* events_ = nullptr;
};

}  // namespace brontix
