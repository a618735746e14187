#pragma once
// The roar player, on "Roar": wrong answers, streaks and game over; pitch by dinosaur kind.
#include <array>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Media.h"

namespace brontix {

class Roar : public Behaviour {
 public:
  static constexpr int kRandomRoar = 100;

  // Design: clip names, numbered from 0; the screen asks for 0..11. Left empty, the twelve
  // roars of the asset catalogue are used.
  std::vector<std::string> Roars;
  SoundSource* R = nullptr;
  std::array<float, 5> Pitches{1.0f, 0.9f, 2.5f, 0.7f, 4.0f};

  void Start() override;

  // Plays roar a (100: a random one), cutting off one still playing. Focus mode is the
  // callers' test, not this one's.
  void ROAR(int a);

  static std::vector<std::string> DefaultRoars();
};

}  // namespace brontix
