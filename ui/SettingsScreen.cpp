#include "ui/SettingsScreen.h"

#include <functional>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
void Tint(Engine& e, const char* name, const Color& c, const Color& ink) {
  Object* o = e.Find(name);
  if (!o) return;
  if (auto* img = o->Get<Image>()) img->color = c;
  for (Label* l : o->GetInChildren<Label>(true)) l->color = ink;
}
}  // namespace

void SettingsScreen::Start() {
  Engine& e = engine();
  auto bind = [&e](const char* name, std::function<void()> fn) {
    Object* o = e.Find(name);
    if (auto* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  bind("CloseSettingButton", [this] { Close(); });
  bind("FocusOn", [this] { onFocus(); });
  bind("FocusOff", [this] { offFocus(); });
  bind("AdaptiveOn", [this] { onAdaptive(); });
  bind("AdaptiveOff", [this] { offAdaptive(); });
  bind("AccessButton", [&e] {
    if (!e.IsSceneLoaded("AccessPage")) e.LoadSceneOnTop("AccessPage");
  });
  bind("ClassButton", [&e] { e.LoadSceneOnTop("ClassDialog"); });
  bind("BlockedButton", [&e] {
    if (!e.IsSceneLoaded("BlockedDialog")) e.LoadSceneOnTop("BlockedDialog");
  });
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
  auto side = [&](const char* name, bool active) {
    Tint(e, name, active ? chosenColor : disabledColor, active ? chosenInk : idleInk);
  };
  side("FocusOn", gm->isFocus);
  side("FocusOff", !gm->isFocus);
  side("AdaptiveOn", gm->isAdaptive);
  side("AdaptiveOff", !gm->isAdaptive);
}

void SettingsScreen::Close() { engine().UnloadScene("SettingsScreen"); }

}  // namespace brontix
