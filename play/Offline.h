#pragma once
// Offline practice: problems of the first official level on the keypad, with feedback and
// score in memory only; no life is lost, no power-up comes, no timer runs and nothing is sent.
// "EXIT", "OFFLINE", "MODE" take turns on the exit button, half a second each.
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Button;
class Calculator;
class Label;
class Problem;

class Offline : public Behaviour {
 public:
  static constexpr double kWordSeconds = 0.5;
  static constexpr double kKeypadDelay = 1;

  // Wiring, handed over by the scene's builder.
  Label* OfflineText = nullptr;  // "OfflineExitText"
  Ref<Button> ExitButton;        // "OfflineExit"
  Ref<Problem> ProblemRef;
  Ref<Calculator> CalculatorRef;

  void Start() override;
  // Back to the splash.
  void Exit();
  Routine CycleText();
  Routine StartKeypad();
};

}  // namespace brontix
