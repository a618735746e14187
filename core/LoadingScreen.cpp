/*
 * Runs the overlay shown during a request as a set of timed routines. Start finds the overlay's
 * own widgets, hides both buttons and starts the timer for the way back; the waiting text and the
 * offline button get their routines only when the network check leaves the game state unconnected.
 * Both buttons leave by loading another scene.
 */
#include "core/LoadingScreen.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"

namespace brontix {

void LoadingScreen::Start() {
  Engine& e = engine();
  // Our own label and button: with two overlays up, the other one's may go first and leave
  // us pointing at freed objects.
  if (Object* t = owner().FindDescendant("LoadingText")) LoadingText = t->Get<Label>();
  OfflineButton = owner().FindDescendant("OfflineButton");
  if (OfflineButton) {
    if (auto* b = OfflineButton->Get<Button>()) b->AddListener([this] { Click(); });
    OfflineButton->SetActive(false);
  }
  BackButton = owner().FindDescendant("LoadingBackButton");
  if (BackButton) {
    if (auto* b = BackButton->Get<Button>()) b->AddListener([this] { Back(); });
    BackButton->SetActive(false);
    // Started before the game state is looked up, so the way back appears with or without a
    // network or a game state.
    StartRoutine(ShowBack());
  }
  GameManager* gm = GameManager::Instance(e);
  if (LoadingText) LoadingText->text = GameManager::Shown(e, N_("LOADING..."));
  if (!gm) return;
  gm->CheckNetwork();
  if (gm->IsConnected) return;
  StartRoutine(WaitScreen());
  StartRoutine(ShowButton());
}

Routine LoadingScreen::WaitScreen() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) co_return;
  gm->CheckNetwork();
  co_await WaitSeconds(kCheckSeconds);
  // The loop has no exit of its own, so the waiting text stays while the checks go on.
  for (;;) {
    if (LoadingText) LoadingText->text = gm->Translate(N_("WAITING FOR INTERNET..."));
    engine().log().Write("Waiting");
    gm->CheckNetwork();  // the game state outlives this overlay
    co_await WaitSeconds(kCheckSeconds);
  }
}

Routine LoadingScreen::ShowButton() {
  co_await WaitSeconds(kButtonSeconds);
  if (OfflineButton) OfflineButton->SetActive(true);
}

Routine LoadingScreen::ShowBack() {
  co_await WaitSeconds(kBackSeconds);
  if (BackButton) BackButton->SetActive(true);
}

void LoadingScreen::Back() {
  GameManager* gm = GameManager::Instance(engine());
  const std::string main = engine().MainScene();
  // The two profile scenes lead back to the splash even when a UserID is set.
  const bool signedIn = gm && gm->UserID && main != "ProfileSelect" && main != "CreateProfile";
  engine().log().Write("Loading: going back");
  engine().LoadScene(signedIn ? "MainMenu" : "SplashScreen");
}

void LoadingScreen::Click() {
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) return;
  // front() below needs a list that is not empty; with no level the click only writes to the log
  // and the overlay stays.
  if (gm->OfficialLevels.levels.empty()) {
    engine().log().Write("Offline practice needs an official level; none was read");
    return;
  }
  const Level first = gm->OfficialLevels.levels.front();
  engine().log().Write("Offline level by " + first.userid.value_or("(none)"));
  gm->SetLevelParams(first);
  engine().LoadScene("Offline");
}

}  // namespace brontix
