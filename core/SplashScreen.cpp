/*
 * Hooks the splash button's click to a routine that waits kDelay before loading the next scene;
 * without the object or its button, nothing listens.
 */
#include "core/SplashScreen.h"

#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

void SplashScreen::Start() {
  if (Object* splash = engine().Find("SplashScreen"))
    if (auto* b = splash->Get<Button>()) b->AddListener([this] { Click(); });
}

void SplashScreen::Click() { StartRoutine(GoOn()); }

Routine SplashScreen::GoOn() {
  co_await WaitSeconds(kDelay);
  engine().LoadScene("ProfileSelect");
}

}  // namespace brontix
