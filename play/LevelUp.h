#pragma once
// The level-up screen: the player's dinosaur rises, then the level counts up from the old
// value to the new one out of 144; Back stores the new level and goes to the main menu.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Label.h"
#include "platform/Media.h"

namespace brontix {

class Button;
class Object;

class LevelUp : public Behaviour {
 public:
  static constexpr const char* kScene = "LevelUp";
  static constexpr int kTopLevel = 144;

  // Wiring, handed over by the scene's builder.
  Object* Dinosaur = nullptr;     // the holder the rising model is put in
  Button* BackButton = nullptr;
  Label* LevelUpText = nullptr;
  Label* LevelText = nullptr;
  Animator* LevelUpTextAnim = nullptr;
  Animator* LevelTextAnim = nullptr;
  Animator* BackAnim = nullptr;
  Animator* ReplayAnim = nullptr;  // design: the replay button's animation
  int PrevLevel = 0;
  int EndLevel = 0;
  std::string DinoName = "Joe";

  // Animation state.
  float startX = 0, startY = 0, startZ = 0;
  float endHeight = 0, step = 0, height = 0;
  int shown = 0;

  void Start() override;
  void InstDino();
  Routine AnimateDino();
  void Back();
};

}  // namespace brontix
