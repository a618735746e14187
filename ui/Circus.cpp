/*
 * Watches the engine's pointer at each update and lets shattered decide which press counts:
 * primary to break, secondary to mend.
 */
#include "ui/Circus.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/SpriteShatter.h"

namespace brontix {

void Circus::Update() {
  auto* effect = owner().Get<SpriteShatter>();
  const PointerState& p = engine().pointer;
  if (!shattered && p.primaryPressed) {
    // Calm motion: the logo stays whole.
    GameManager* gm = GameManager::Instance(engine());
    if (effect && !(gm && gm->Access().calmMotion)) effect->Shatter();
    // Set even when nothing broke, so the next secondary press still resets.
    shattered = true;
    return;
  }
  if (shattered && p.secondaryPressed) {
    if (effect) effect->Reset();
    shattered = false;
  }
}

}  // namespace brontix
