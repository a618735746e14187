#pragma once
// Gives its object's button one of the game's interface sounds (GameManager's UISounds).
#include "platform/Behaviour.h"

namespace brontix {

class SoundSource;

class UIButton : public Copyable<UIButton, Behaviour> {
 public:
  void Start() override;
  // Plays the clip from the start.
  void Play();

  int Sound = 1;  // design: which of the interface sounds
  SoundSource* Source = nullptr;
};

}  // namespace brontix
