/*
 * Adds a sound source to its object at start, picks the clip by the Sound index and plays it when
 * the object's Button fires, if it has one.
 */
#include "ui/UIButton.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Media.h"

namespace brontix {

void UIButton::Start() {
  Source = owner().Add<SoundSource>();
  GameManager* gm = GameManager::Instance(engine());
  // The negative test must precede the cast to size_t, where -1 would become a huge index.
  if (gm && Sound >= 0 && Sound < static_cast<int>(gm->UISounds.size())) {
    Source->clip = gm->UISounds[static_cast<size_t>(Sound)];
  } else {
    // A design slip: stay silent rather than read past the list.
    engine().log().Write(owner().name + ": no interface sound " + std::to_string(Sound));
  }
  if (auto* b = owner().Get<Button>()) b->AddListener([this] { Play(); });
}

void UIButton::Play() {
  if (Source && !Source->clip.empty()) Source->Play();
}

}  // namespace brontix
