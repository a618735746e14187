#include "ui/SettingsButton.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "play/LevelTimer.h"
#include "interface/UiState.h"

namespace brontix {

void SettingsButton::Start() {
  auto* b = owner().Get<Button>();
  if (!b) return;
  if (owner().name == "MuteButton") {
    b->AddListener([this] { Mute(); });
    ShowMuteState();
  } else {
    b->AddListener([this] { Click(); });
  }
}

void SettingsButton::Click() {
  Engine& e = engine();
  // Frozen without a menu to resume from, the child would be stuck; a second menu on top
  // of the first would never be resumed.
  if (!e.HasScene("PauseMenu") || e.IsSceneLoaded("PauseMenu")) return;
  Object* track = e.Find("ProgressContainer");
  if (auto* timer = track ? track->Get<LevelTimer>() : nullptr) timer->Pause();
  e.LoadSceneOnTop("PauseMenu");
  e.clock().SetTimeScale(0);
}

void SettingsButton::Mute() {
  Engine& e = engine();
  UiState::Of(e).audioPaused = !UiState::Of(e).audioPaused;
  ShowMuteState();
}

void SettingsButton::ShowMuteState() {
  Object* o = engine().Find("MuteButton");
  Object* glyph = o ? o->FindChild("Icon") : nullptr;
  // The picture sits on the button's icon when it has one, else on the button itself.
  Image* img = glyph ? glyph->Get<Image>() : o ? o->Get<Image>() : nullptr;
  const bool paused = UiState::Of(engine()).audioPaused;
  if (img) img->picture = MuteSprites[paused ? 1 : 0];
  // A screen reader hears the state the picture shows.
  if (Button* b = o ? o->Get<Button>() : nullptr) {
    const GameManager* gm = GameManager::Instance(engine());
    const std::string state = TrOr(gm, paused ? NC_("switch", "OFF") : NC_("switch", "ON"));
    b->accessName = TrOr(gm, "{setting}: {value}", {{"setting", TrOr(gm, NC_("button name", "Sound"))}, {"value", state}});
  }
}

}  // namespace brontix
