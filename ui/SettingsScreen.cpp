/*
 * Runs the settings dialog: two switches, the ways to further dialogs, and closing. The switches'
 * state lives in the GameManager, not here; each change writes it there and then calls
 * RefreshButtons, which repaints both switches from it. Start attaches the presses by object name
 * and paints the first state.
 */
#include "ui/SettingsScreen.h"

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace brontix {

namespace {
void Tint(Engine& e, const char* name, const Color& c, const Color& ink, const std::string& caption) {
  Object* o = e.Find(name);
  if (!o) return;
  if (auto* img = o->Get<Image>()) img->color = c;
  // All labels inside the object get the same caption, so a switch can hold no other text than its
  // state.
  for (Label* l : o->GetInChildren<Label>(true)) {
    l->color = ink;
    l->text = caption;
  }
}
}  // namespace

void SettingsScreen::Start() {
  Engine& e = engine();
  // A name that is not on the screen, or has no Button, is passed over without an error.
  auto bind = [&e](const char* name, std::function<void()> fn) {
    Object* o = e.Find(name);
    if (auto* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  bind("CloseSettingButton", [this] { Close(); });
  // The state is read at each press, not when the listener is made. With no GameManager this goes
  // to onFocus, which then changes nothing.
  bind("FocusSwitch", [this] {
    GameManager* gm = GameManager::Instance(engine());
    gm && gm->isFocus ? offFocus() : onFocus();
  });
  bind("AdaptiveSwitch", [this] {
    GameManager* gm = GameManager::Instance(engine());
    gm && gm->isAdaptive ? offAdaptive() : onAdaptive();
  });
  // A second press while the page is open must not lay another copy on top.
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

// Without a GameManager the switches keep the look they were built with.
void SettingsScreen::RefreshButtons() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return;
  auto show = [&](const char* name, bool on) {
    Tint(e, name, on ? chosenColor : disabledColor, on ? chosenInk : idleInk,
         GameManager::Shown(e, on ? NC_("switch", "ON") : NC_("switch", "OFF")));
  };
  show("FocusSwitch", gm->isFocus);
  show("AdaptiveSwitch", gm->isAdaptive);
}

void SettingsScreen::Close() { engine().UnloadScene("SettingsScreen"); }

}  // namespace brontix
