/*
 * Lets the player flip two flags on the GameManager and shows which side of each is active. Start
 * finds the buttons by name and attaches listeners; each on or off handler writes its flag, then
 * calls RefreshButtons, which repaints from the GameManager. The screen keeps no copy of the
 * flags. Without a GameManager the handlers change nothing and the tints stay as they were.
 */
#include "ui/SettingsScreen.h"

#include <functional>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace brontix {

namespace {
void Tint(Engine& e, const char* name, const Color& c) {
  Object* o = e.Find(name);
  if (auto* img = o ? o->Get<Image>() : nullptr) img->color = c;
}
}  // namespace

void SettingsScreen::Start() {
  Engine& e = engine();
  // A name that finds no object, or one without a Button, is skipped, so the other controls still
  // get their listeners.
  auto bind = [&e](const char* name, std::function<void()> fn) {
    Object* o = e.Find(name);
    if (auto* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  bind("CloseSettingButton", [this] { Close(); });
  bind("FocusOn", [this] { onFocus(); });
  bind("FocusOff", [this] { offFocus(); });
  bind("AdaptiveOn", [this] { onAdaptive(); });
  bind("AdaptiveOff", [this] { offAdaptive(); });
  // e is itself a reference, so the capture refers to the engine and not to a local of Start; it
  // holds as long as the engine lives.
  bind("ClassButton", [&e] { e.LoadSceneOnTop("ClassDialog"); });
  RefreshButtons();
}

void SettingsScreen::onFocus() {
  if (GameManager* gm = GameManager::Instance(engine())) gm->isFocus = true;
  RefreshButtons();
}

void SettingsScreen::offFocus() {
  if (GameManager* gm = GameManager::Instance(engine())) gm->isFocus = false;
  RefreshButtons();
}

void SettingsScreen::onAdaptive() {
  if (GameManager* gm = GameManager::Instance(engine())) gm->isAdaptive = true;
  RefreshButtons();
}

void SettingsScreen::offAdaptive() {
  if (GameManager* gm = GameManager::Instance(engine())) gm->isAdaptive = false;
  RefreshButtons();
}

void SettingsScreen::RefreshButtons() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return;
  const Color white{};
  Tint(e, "FocusOn", gm->isFocus ? white : disabledColor);
  Tint(e, "FocusOff", gm->isFocus ? disabledColor : white);
  Tint(e, "AdaptiveOn", gm->isAdaptive ? white : disabledColor);
  Tint(e, "AdaptiveOff", gm->isAdaptive ? disabledColor : white);
}

void SettingsScreen::Close() { engine().UnloadScene("SettingsScreen"); }

}  // namespace brontix
