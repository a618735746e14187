/*
 * Registers the boot scene, whose builder creates the game-state object and fills in its design
 * values, among them the levels text that GameManager::Start parses.
 */
#include "core/FirstScene.h"

#include "core/GameDesign.h"
#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

GameManager& BuildGameManager(Engine& engine) {
  Object* o = engine.Create("GameManager");
  auto* gm = o->Add<GameManager>();
  FillGameDesign(*gm, engine);
  return *gm;
}

void RegisterFirstScene(Engine& engine) {
  engine.RegisterScene(kFirstScene, [](Engine& e) { BuildGameManager(e); });
}

}  // namespace brontix
