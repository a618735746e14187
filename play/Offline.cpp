/*
 * Runs practice mode: Start binds the exit, tells the problem it is offline, then leaves two
 * routines running side by side, one cycling the sign's words and one starting the keypad after a
 * delay.
 */
#include "play/Offline.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "play/Calculator.h"
#include "play/Problem.h"
#include "core/GameManager.h"

namespace brontix {

void Offline::Start() {
  if (auto* b = ExitButton.get()) b->AddListener([this] { Exit(); });
  if (auto* problem = ProblemRef.get()) problem->SetOffline();
  StartRoutine(CycleText());
  StartRoutine(StartKeypad());
}

Routine Offline::CycleText() {
  // Has no end of its own; a full round of the three words takes about 1.5 s.
  for (;;) {
    // TRANSLATORS: three words shown one after the other on one small sign, each alone.
    for (const char* word : {NC_("offline sign", "EXIT"), NC_("offline sign", "OFFLINE"), NC_("offline sign", "MODE")}) {
      if (OfflineText) OfflineText->text = GameManager::Shown(engine(), word);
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
