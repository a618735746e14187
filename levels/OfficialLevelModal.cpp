/*
 * Fills the dialog from the manager's current level and wires its two buttons, whose handlers only
 * queue scene changes for the engine to apply at its next step.
 */
#include "levels/OfficialLevelModal.h"

#include "core/GameManager.h"
#include "levels/LevelDetails.h"
#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

void OfficialLevelModal::Start() {
  GameManager* gm = GameManager::Instance(engine());
  A = &gm->CurrentLevel;
  FillLevelDetails(owner(), *A, *gm);
  if (Object* o = owner().FindDescendant("CancelButton"))
    if (Button* b = o->Get<Button>()) b->AddListener([this] { Cancel(); });
  if (Object* o = owner().FindDescendant("PlayButton"))
    if (Button* b = o->Get<Button>()) b->AddListener([this] { Play(); });
}

void OfficialLevelModal::Cancel() { engine().UnloadScene("OfficialLevelModal"); }

// LoadScene replaces the loaded scenes, so this dialog goes with them and needs no unload.
void OfficialLevelModal::Play() { engine().LoadScene("Game"); }

}  // namespace brontix
