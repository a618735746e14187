/*
 * Ties each play scene's name to the function that builds it, for the engine passed in.
 */
#include "play/PlayScenes.h"

#include "platform/Engine.h"
#include "play/GameScene.h"
#include "play/TablesCheckScene.h"

namespace brontix {

void RegisterPlayScenes(Engine& engine) {
  engine.RegisterScene(kGameScene, BuildGameScene);
  engine.RegisterScene(kTablesCheckScene, BuildTablesCheckScene);
}

}  // namespace brontix
