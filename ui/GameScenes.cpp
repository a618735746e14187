#include "ui/GameScenes.h"

#include "core/CoreScenes.h"
#include "core/FirstScene.h"
#include "levels/LevelScenes.h"
#include "play/OfflineScene.h"
#include "play/PlayScenes.h"
#include "ui/ToastPanel.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterToastPanel(engine);
  RegisterCoreScenes(engine);
  RegisterPlayScenes(engine);
  RegisterOfflineScene(engine);
  RegisterLevelScenes(engine);
}

}  // namespace brontix
