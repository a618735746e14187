#include "ui/BrontixGame.h"

#include <cstdlib>
#include <iostream>

#include "core/FirstScene.h"
#include "core/GameManager.h"
#include "core/LanguageChoice.h"
#include "core/ReducedMotion.h"
#include "core/StoredDevice.h"
#include "interface/Actions.h"
#include "play/PlayControls.h"
#include "platform/Engine.h"
#include "ui/GameScenes.h"

namespace brontix {

bool BrontixGame::Configure(const std::vector<std::string>& flags, std::string* error) {
  auto loaded = Settings::Load(flags, [](const char* name) { return std::getenv(name); }, error);
  if (!loaded) return false;
  if (!loaded->language.empty())
    if (std::string why = LanguageChoice::Check(loaded->language, *languages_); !why.empty())
      return *error = why, false;
  settings_ = *loaded;
  settings_.reducedMotion = ReducedMotion::Asked([](const char* name) { return std::getenv(name); },
                                                 ReducedMotion::RunGsettings);
  for (const auto& w : settings_.warnings) std::cerr << "brontix: " << w << "\n";
  return true;
}

std::unique_ptr<Device> BrontixGame::MakeDevice(Log& log) {
  auto stored = std::make_unique<StoredDevice>(settings_.configDir, log);
  deviceKept_ = stored->kept();
  deviceLost_ = stored->lost();
  // The local server answers over loopback, which is a network in its own right.
  stored->loopbackCounts = Settings::IsLoopbackUrl(settings_.serverUrl);
  return stored;
}

void BrontixGame::Start(Engine& e) {
  RegisterGameScenes(e);
  e.LoadScene(kFirstScene);
  e.Step();
  // The game state exists now; no request goes out before the splash is tapped.
  if (GameManager* gm = GameManager::Instance(e)) {
    gm->store = store_;
    gm->DeviceListLost = deviceLost_;
    settings_.ApplyTo(*gm, e.log());
    // Before the splash is built (on the next frame), so its texts are the chosen language's.
    gm->languages = languages_;
    gm->countryNames = countryNames_;
    gm->UseLanguage(LanguageChoice::Choose(settings_.language, &gm->Kept(), wishedLanguages_, *languages_), false);
    e.log().Write("Language: " + gm->Language());
    if (!deviceKept_) gm->ShowToast(gm->Translate(StoredDevice::kNotKeptToast), 8, 0);
  }
}

void BrontixGame::AddActions(Actions& actions) {
  // Every shown one: a dialog's may share its name with the one of the screen under it.
  actions.Register("close", [](Engine& e) {
    std::vector<Object*> found;
    auto visit = [&](auto& self, Object& o) -> void {
      if (o.destroyed() || !o.activeSelf()) return;
      for (const char* name : kCloseButtons)
        if (o.name == name) found.push_back(&o);
      for (auto& c : o.children()) self(self, *c);
    };
    for (auto& r : e.roots()) visit(visit, *r);
    return found;
  });
  // Escape closes what is on top first; on the play screen, with nothing on top, it pauses.
  actions.Bind({KeyName::Escape}, "close");
  PlayControls::AddActions(actions);
}

void BrontixGame::Refocused(Engine& e) {
  ReducedMotionNow(e, ReducedMotion::Asked([](const char* name) { return std::getenv(name); },
                                           ReducedMotion::RunGsettings));
}

void BrontixGame::ReducedMotionNow(Engine& e, bool asked) {
  settings_.reducedMotion = asked;
  if (GameManager* gm = GameManager::Instance(e)) gm->SetReducedMotionAsked(asked);
}

DrawLook BrontixGame::Look(Engine& e) {
  DrawLook look;
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return look;
  const AccessArrangements& a = gm->Access();
  if (a.font == AccessFont::OpenDyslexic) look.font = "opendyslexic";
  if (a.largeText) {
    look.textScale = kLargeText;
    look.mainScale = kLargestText;
    look.mainNames = {"ProblemText", "CalculatorPanel", "CheckAnswer"};
  }
  look.highContrast = a.highContrast;
  look.calmMotion = a.calmMotion;
  return look;
}

void BrontixGame::AddScriptVerbs(ScriptRunner& runner) { PlayControls::AddScriptVerbs(runner); }

}  // namespace brontix
