#include "core/CoreScenes.h"

#include "core/LoadingScreen.h"
#include "core/SplashScreen.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
constexpr Color kInk{0.17f, 0.18f, 0.26f, 1};
constexpr Color kCream{1, 0.96f, 0.84f, 1};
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
  img->raycastTarget = false;

  Object* title = e.Create("SplashTitle", splash);
  title->rect.Place(0.5f, 0, 0, 330, 2000, 260);
  auto* t = title->Add<Label>("Brontix", 220, kInk);
  t->bold = true;

  Object* hint = e.Create("SplashHint", splash);
  hint->rect.Place(0.5f, 0, 0, 140, 2000, 140);
  hint->Add<Label>("Tap to play", 96, kInk);
}

void BuildLoadingScene(Engine& e) {
  // A dim cover that takes every tap, so nothing under it is pressed while a request runs.
  Object* cover = e.Create("Loading");
  cover->rect.Stretch();
  cover->Add<Image>("", Color{0.05f, 0.06f, 0.1f, 0.75f});
  cover->Add<LoadingScreen>();

  Object* text = e.Create("LoadingText", cover);
  text->rect.Place(0.5f, 0.5f, 0, 120, 2400, 220);
  auto* label = text->Add<Label>("LOADING...", 150, kCream);
  label->bold = true;

  Object* button = e.Create("OfflineButton", cover);
  button->rect.Place(0.5f, 0.5f, 0, -260, 1000, 300);
  button->Add<Image>("art/ui/button", Color{0.98f, 0.62f, 0.2f, 1});
  button->Add<Button>();
  Object* caption = e.Create("OfflineButtonText", button);
  caption->rect.Stretch(20, 20, 20, 20);
  auto* c = caption->Add<Label>("PLAY OFFLINE", 96, kInk);
  c->bold = true;
  button->SetActive(false);

  Object* back = e.Create("LoadingBackButton", cover);
  back->rect.Place(0.5f, 0.5f, 0, -620, 1000, 300);
  back->Add<Image>("art/ui/button", Color{0.55f, 0.82f, 0.62f, 1});
  back->Add<Button>();
  Object* backCaption = e.Create("LoadingBackButtonText", back);
  backCaption->rect.Stretch(20, 20, 20, 20);
  auto* b = backCaption->Add<Label>("GO BACK", 96, kInk);
  b->bold = true;
  back->SetActive(false);
}

void RegisterCoreScenes(Engine& engine) {
  engine.RegisterScene("SplashScreen", BuildSplashScene);
  engine.RegisterScene("Loading", BuildLoadingScene);
}

}  // namespace brontix
