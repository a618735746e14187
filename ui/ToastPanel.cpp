/*
 * Builds the toast panel as a template object and hands it to the game state when the first scene
 * is built. Toast::Start looks up the children by the names given here, so a renamed child would
 * go unwired without an error.
 */
#include "ui/ToastPanel.h"

#include "core/FirstScene.h"
#include "core/GameManager.h"
#include "core/IconNames.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "profiles/FingerSize.h"
#include "ui/Toast.h"

namespace brontix {

std::shared_ptr<Object> BuildToastTemplate(Engine& e) {
  auto root = e.CreateTemplate("Toast");
  root->rect.Stretch();
  auto* toast = root->Add<Toast>();
  root->Add<SoundSource>()->clip = "sounds/toast";

  Object* panel = e.Create("Panel", root.get());
  // Placeholder size: Toast::PlaceForScreen overwrites it before a toast is shown.
  panel->rect.Place(0.5f, 1, toast->hiddenPosition.x, toast->hiddenPosition.y, 1400, 240);
  panel->Add<Image>("art/ui/toast", *ParseHtmlColor("#FFF4D6"));
  panel->Add<Button>();
  // Toast::Update leaves the panel where it is until the display loop enables this for the first
  // toast.
  panel->Add<Animator>()->enabled = false;

  Object* text = e.Create("ToastText", panel);
  // The 290 on the right leaves room for an action button; DisplayToast narrows it to 70 for a
  // toast of mode 0.
  text->rect.Stretch(70, 20, 290, 20);
  auto* label = text->Add<Label>("", 64, *ParseHtmlColor("#2B2D42"));
  label->bold = true;

  Object* like = e.Create("ActionLike", panel);
  like->rect.Place(1, 0.5f, -30, 0, FingerSize::kUnits, FingerSize::kUnits);
  like->Add<Image>(toast->ButtonSprites[1])->preserveAspect = true;
  like->Add<Button>();
  IconNames::Give(e, *like, toast->ButtonSprites[1]);
  like->SetActive(false);

  Object* replay = e.Create("ActionReplay", panel);
  replay->rect.Place(1, 0.5f, -30, 0, FingerSize::kUnits, FingerSize::kUnits);
  replay->Add<Image>("art/ui/icon_play", *ParseHtmlColor("#3A9D5D"))->preserveAspect = true;
  replay->Add<Button>();
  IconNames::Give(e, *replay, "art/ui/icon_play", NC_("button name", "Try again"));
  replay->SetActive(false);
  return root;
}

void RegisterToastPanel(Engine& engine) {
  engine.RegisterScene(kFirstScene, [](Engine& e) {
    GameManager& gm = BuildGameManager(e);
    gm.Toast = BuildToastTemplate(e);
  });
}

}  // namespace brontix
