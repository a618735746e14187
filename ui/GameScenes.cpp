#include "ui/GameScenes.h"

#include "core/FirstScene.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
}

}  // namespace brontix
