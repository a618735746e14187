/*
 * Registers the game's scenes with the engine and hangs on it the finishing steps a scene gets
 * once it is built. The sceneBuilt hook takes the scene's name through click sounds, toast spot,
 * kit behaviours, finger sizes and switch play, in that order. The last step copies the player's
 * scan time from the GameManager to the shared UiState.
 */
#include "ui/GameScenes.h"

#include "core/CoreScenes.h"
#include "core/GameManager.h"
#include "interface/UiState.h"
#include "core/FirstScene.h"
#include "levels/LevelScenes.h"
#include "play/LevelUpScene.h"
#include "play/OfflineScene.h"
#include "play/PauseMenuScene.h"
#include "play/PlayScenes.h"
#include "play/PracticeScene.h"
#include "profiles/ProfileScenes.h"
#include "social/HeatmapScene.h"
#include "social/SocialScenes.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Media.h"
#include "ui/ToastPanel.h"
#include "profiles/FingerSize.h"
#include "ui/KitPlacement.h"
#include "ui/ToastSpots.h"
#include "ui/UIButton.h"
#include "ui/UiScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterToastPanel(engine);
  RegisterCoreScenes(engine);
  RegisterPlayScenes(engine);
  RegisterOfflineScene(engine);
  RegisterPracticeScene(engine);
  RegisterPauseMenuScene(engine);
  RegisterLevelUpScene(engine);
  RegisterProfileScenes(engine);
  RegisterLevelScenes(engine);
  RegisterHeatmapScene(engine);
  RegisterSocialScenes(engine);
  // After the play scenes: it wires the play screen's pause button.
  RegisterUiScenes(engine);
  engine.sceneBuilt = [](Engine& e, const std::string& scene) {
    AddClickSounds(e, scene);
    AddToastSpot(e, scene);
    AddKitBehaviours(e, scene);
    FingerSize::GrowScreen(e, scene);
    ApplySwitchPlay(e);
  };
  engine.instantiated = FingerSize::GrowCopy;
}

// Runs again for each scene built, so a change made in between reaches the scan at the next one.
// Without a GameManager the old scanSeconds stays; with switch play off it becomes 0, whatever
// time is kept.
void ApplySwitchPlay(Engine& engine) {
  GameManager* gm = GameManager::Instance(engine);
  if (!gm) return;
  const AccessArrangements& a = gm->Access();
  UiState::Of(engine).scanSeconds = a.switchPlay ? a.scanSeconds : 0;
}

// Roots of other open scenes stand in the same list, hence the name check. A second pass over a
// scene adds nothing, because a button that already has its UIButton is skipped.
void AddClickSounds(Engine& engine, const std::string& scene) {
  for (auto& root : engine.roots()) {
    if (root->scene() != scene || root->destroyed()) continue;
    for (Button* b : root->GetInChildren<Button>(true)) {
      Object& o = b->owner();
      // Keys and the like that make their own sound keep it.
      if (o.Get<SoundSource>() || o.Get<UIButton>()) continue;
      o.Add<UIButton>();
    }
  }
}

}  // namespace brontix
