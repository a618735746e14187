#include "ui/GameScenes.h"

#include "core/FirstScene.h"
#include "play/PlayScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterPlayScenes(engine);
}

}  // namespace brontix
