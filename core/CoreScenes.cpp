/*
 * Builds two scenes as trees of objects: the opening screen and the overlay shown during loading.
 * RegisterCoreScenes only hands the engine the two builders by name, so it has to run before
 * either scene is asked for. Each builder hangs its pictures and texts under one root that fills
 * the screen and carries the SplashScreen or LoadingScreen component, and captions pass through
 * GameManager::Shown on the way to their labels.
 */
#include "core/GameManager.h"
#include "core/CoreScenes.h"

#include "core/LoadingScreen.h"
#include "core/SplashScreen.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
// Dark text for the light splash, cream for the dim loading cover.
constexpr Color kInk{0.17f, 0.18f, 0.26f, 1};
constexpr Color kCream{1, 0.96f, 0.84f, 1};

// A button of the Loading overlay, hidden until its time comes.
void OverlayButton(Engine& e, Object* cover, const std::string& name, const char* caption, float y, Color fill) {
  Object* button = e.Create(name, cover);
  button->rect.Place(0.5f, 0.5f, 0, y, 1000, 300);
  button->Add<Image>("art/ui/button", fill);
  button->Add<Button>();
  // The caption's object is named after its button: OfflineButton gets OfflineButtonText.
  Object* text = e.Create(name + "Text", button);
  text->rect.Stretch(20, 20, 20, 20);
  text->Add<Label>(GameManager::Shown(e, caption), 96, Color{1, 1, 1, 1})->bold = true;  // as on every other button
  button->SetActive(false);
}
}  // namespace

void BuildSplashScene(Engine& e) {
  // The whole screen is the button: a tap anywhere goes on.
  Object* splash = e.Create("SplashScreen");
  splash->rect.Stretch();
  splash->Add<Image>("", Color{0.55f, 0.82f, 0.62f, 1});
  splash->Add<Button>();
  splash->Add<SplashScreen>();

  Object* logo = e.Create("SplashLogo", splash);
  logo->rect.Place(0.5f, 0.5f, 0, 180, 2000, 1200);
  auto* img = logo->Add<Image>("art/ui/splash_logo");
  img->preserveAspect = true;
  // The logo lies over the splash button; as it takes no taps itself, one on the picture still
  // counts for the button.
  img->raycastTarget = false;

  Object* title = e.Create("SplashTitle", splash);
  title->rect.Place(0.5f, 0, 0, 330, 2000, 260);
  auto* t = title->Add<Label>(GameManager::Shown(e, N_("Brontix")), 220, kInk);
  t->bold = true;

  Object* hint = e.Create("SplashHint", splash);
  hint->rect.Place(0.5f, 0, 0, 140, 2000, 140);
  hint->Add<Label>(GameManager::Shown(e, N_("Tap to play")), 96, kInk);
}

void BuildLoadingScene(Engine& e) {
  // A dim cover that takes every tap, so nothing under it is pressed while a request runs.
  Object* cover = e.Create("Loading");
  cover->rect.Stretch();
  cover->Add<Image>("", Color{0.05f, 0.06f, 0.1f, 0.75f});
  cover->Add<LoadingScreen>();

  Object* text = e.Create("LoadingText", cover);
  text->rect.Place(0.5f, 0.5f, 0, 120, 2400, 220);
  auto* label = text->Add<Label>(GameManager::Shown(e, N_("LOADING...")), 150, kCream);
  label->bold = true;

  // With centres at -260 and -620 and a height of 300, the two buttons keep 60 between them and
  // can be shown together.
  OverlayButton(e, cover, "OfflineButton", N_("PLAY OFFLINE"), -260, Color{0.98f, 0.62f, 0.2f, 1});
  OverlayButton(e, cover, "LoadingBackButton", N_("GO BACK"), -620, Color{0.55f, 0.82f, 0.62f, 1});
}

void RegisterCoreScenes(Engine& engine) {
  engine.RegisterScene("SplashScreen", BuildSplashScene);
  engine.RegisterScene("Loading", BuildLoadingScene);
}

}  // namespace brontix
