#include "ui/GameScenes.h"

#include "core/FirstScene.h"
#include "profiles/ProfileScenes.h"
#include "ui/UiScenes.h"

namespace brontix {

void RegisterGameScenes(Engine& engine) {
  RegisterFirstScene(engine);
  RegisterProfileScenes(engine);
  RegisterUiScenes(engine);
}

}  // namespace brontix
