#include "ui/GameScenes.h"

#include "core/CoreScenes.h"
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
#include "ui/ToastPanel.h"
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
}

}  // namespace brontix
