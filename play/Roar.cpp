/*
 * Plays one numbered clip from the roar list through a single sound source, at a pitch picked by
 * the game's DinoType. Source and list are also filled in by ROAR itself, so it does not depend on
 * Start having run.
 */
#include "play/Roar.h"

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

std::vector<std::string> Roar::DefaultRoars() {
  std::vector<std::string> r;
  for (int i = 0; i < 12; ++i) r.push_back("sounds/roar" + std::to_string(i));
  return r;
}

void Roar::Start() {
  if (!R) R = owner().Get<SoundSource>();
  if (Roars.empty()) Roars = DefaultRoars();
}

void Roar::ROAR(int a) {
  Engine& e = engine();
  if (!R) R = owner().Get<SoundSource>();
  if (!R) R = owner().Add<SoundSource>();
  if (Roars.empty()) Roars = DefaultRoars();
  int count = static_cast<int>(Roars.size());
  if (a == kRandomRoar) a = e.random().Range(0, count - 1);
  if (a < 0 || a >= count) {
    e.log().Write("Roar: no roar " + std::to_string(a));
    return;
  }
  int kind = GameManager::Instance(e)->DinoType;
  // A kind outside the pitch table, such as 5, plays at the normal pitch of 1.
  float pitch = kind >= 0 && kind < static_cast<int>(Pitches.size())
                    ? Pitches[static_cast<size_t>(kind)]
                    : 1.0f;
  R->clip = Roars[static_cast<size_t>(a)];
  R->pitch = pitch;
  R->Play();
}

}  // namespace brontix
