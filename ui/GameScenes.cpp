#include "ui/GameScenes.h"

#include "core/FirstScene.h"
#include "levels/LevelScenes.h"
#include "play/PlayScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterPlayScenes(engine);
  RegisterLevelScenes(engine);
}

}  // namespace brontix
