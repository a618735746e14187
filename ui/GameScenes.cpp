#include "ui/GameScenes.h"

#include "core/FirstScene.h"
#include "levels/LevelScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterLevelScenes(engine);
}

}  // namespace brontix
