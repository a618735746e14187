#pragma once
// A power-up: one immediate reward of three kinds (slow-down, extra life, 500 points), whether
// or not the player touches it, and its picture and words shown in the power-up spot.
#include <array>
#include <memory>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Catalogue.h"
#include "platform/Object.h"

namespace brontix {

class Engine;
class LevelTimer;
class Lives;
class Object;
class Score;

class PowerUp : public Copyable<PowerUp, Behaviour> {
 public:
  static constexpr int kBonusPoints = 500;
  enum Kind { SlowDown = 0, ExtraLife = 1, Bonus = 2 };

  // Design.
  std::array<std::string, 3> PowerUpSprites{"art/ui/powerup_slow", "art/ui/powerup_life",
                                            "art/ui/powerup_points"};
  std::array<std::string, 3> PowerUpDescriptions{N_("Slow Down!"), N_("Extra Life!"), N_("+500 Points!")};
  static constexpr const char* kLivesFullText = N_("Lives full!");

  // The play screen's receivers, handed over by the problem that makes the power-up; the timer
  // may be gone (game over) by the time the reward comes.
  Ref<LevelTimer> TimerRef;
  Ref<Lives> LivesRef;
  Ref<Score> ScoreRef;

  int kind = -1;

  // Sets the look of the kind and applies its effect at once; a kind outside 0..2 is refused.
  void SetPowerUp(int index);

  // The power-up object as the play screen designs it: sprite, text child, behaviour.
  static std::shared_ptr<Object> MakeTemplate(Engine& e);
};

}  // namespace brontix
