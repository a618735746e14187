#include "ui/GameScenes.h"

#include "core/FirstScene.h"
#include "play/LevelUpScene.h"
#include "play/PauseMenuScene.h"
#include "play/PlayScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterPlayScenes(engine);
  RegisterPauseMenuScene(engine);
  RegisterLevelUpScene(engine);
}

}  // namespace brontix
