#pragma once
// Press and hold to unlink a player from this device: the row turns from green to red as the
// hold goes on, and once the hold is complete the player is unlinked and the row shrinks away.
// Letting go early runs the colour back and keeps the player.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class BetterButton : public Copyable<BetterButton, Behaviour> {
 public:
  static constexpr float kStep = 0.01f;       // holdTime per step
  static constexpr double kStepSeconds = 0.02;

  std::string LevelID;    // the row's user id
  std::string Name;       // the row's player name
  Gradient GreenToRed;    // design
  float holdTime = 0;
  bool hasCompleted = false;
  RoutineHandle GoingUp, GoingDown;

  void Start() override;
  void SetLevelID(const std::string& id, const std::string& name);
  void PointerDown();
  void PointerUp();
  Routine LerpGradientUp();
  Routine LerpGradientDown();

 private:
  void SetRowLabel(const std::string& text);
  void PaintRow();
  void SetRowAnimation(bool on);
};

}  // namespace brontix
