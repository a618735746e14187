#include "play/Offline.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "play/Calculator.h"
#include "play/Problem.h"

namespace brontix {

void Offline::Start() {
  Engine& e = engine();
  if (Object* t = e.Find("OfflineExitText")) OfflineText = t->Get<Label>();
  if (Object* exit = e.Find("OfflineExit"))
    if (auto* b = exit->Get<Button>()) b->AddListener([this] { Exit(); });
  if (Object* text = e.Find("ProblemText"))
    if (auto* problem = text->Get<Problem>()) problem->SetOffline();
  StartRoutine(CycleText());
  StartRoutine(StartKeypad());
}

Routine Offline::CycleText() {
  for (;;) {
    for (const char* word : {"EXIT", "OFFLINE", "MODE"}) {
      if (OfflineText) OfflineText->text = word;
      co_await WaitSeconds(kWordSeconds);
    }
  }
}

Routine Offline::StartKeypad() {
  co_await WaitSeconds(kKeypadDelay);
  if (Object* panel = engine().Find("CalculatorPanel"))
    if (auto* calculator = panel->Get<Calculator>()) calculator->Initialise();
}

void Offline::Exit() { engine().LoadScene("SplashScreen"); }

}  // namespace brontix
