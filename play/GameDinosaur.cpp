#include "play/GameDinosaur.h"

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

void GameDinosaur::Start() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (Object* model = gm->GetDinosaur()) {
    Object* dino = e.Instantiate(*model, &owner());
    gm->ColorDinosaur(dino);
    Dino = dino->ref();
  }
  // The level's play time is counted from here, even without a model to show.
  gm->LevelPlayTime = static_cast<float>(e.clock().time());
}

}  // namespace brontix
