#include "play/PlayScenes.h"

#include "platform/Engine.h"
#include "play/GameScene.h"

namespace brontix {

void RegisterPlayScenes(Engine& engine) { engine.RegisterScene(kGameScene, BuildGameScene); }

}  // namespace brontix
