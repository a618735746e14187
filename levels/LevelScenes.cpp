/*
 * Gives the engine the builders of the level screens; RegisterScene only stores each under its
 * name, and a screen is built when a queued load is applied.
 */
#include "levels/LevelScenes.h"

#include "levels/CreateLevelScene.h"
#include "levels/LevelBrowserScene.h"
#include "levels/LevelModalScenes.h"
#include "platform/Engine.h"

namespace brontix {

void RegisterLevelScenes(Engine& engine) {
  engine.RegisterScene("Levels", BuildLevelsScene);
  engine.RegisterScene("LevelModal", BuildLevelModalScene);
  engine.RegisterScene("OfficialLevelModal", BuildOfficialLevelModalScene);
  RegisterLevelEditorScene(engine);
}

}  // namespace brontix
