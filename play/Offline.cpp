/*
 * Runs offline practice: Start binds the exit button, puts the problem in offline mode and starts
 * two routines side by side, one turning the sign's words, the other bringing up the keypad after
 * a delay.
 */
#include "play/Offline.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "play/Calculator.h"
#include "play/Problem.h"

namespace brontix {

void Offline::Start() {
  if (auto* b = ExitButton.get()) b->AddListener([this] { Exit(); });
  if (auto* problem = ProblemRef.get()) problem->SetOffline();
  StartRoutine(CycleText());
  StartRoutine(StartKeypad());
}

Routine Offline::CycleText() {
  for (;;) {
    for (const char* word : {"EXIT", "OFFLINE", "MODE"}) {
      if (OfflineText) OfflineText->text = word;
      // Gives control back after each word; without it this endless loop would never return. A
      // full round takes 3 * 0.5 = 1.5 s.
      co_await WaitSeconds(kWordSeconds);
    }
  }
}

Routine Offline::StartKeypad() {
  co_await WaitSeconds(kKeypadDelay);
  if (auto* calculator = CalculatorRef.get()) calculator->Initialise();
}

void Offline::Exit() { engine().LoadScene("SplashScreen"); }

}  // namespace brontix
