#pragma once
// The lives row of the play screen, on "Lives": one icon per life, and the game-over
// sequence once the last is gone.
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Lives : public Behaviour {
 public:
  static constexpr int kMaxLivesFromPowerUps = 5;

  std::shared_ptr<Object> Life;        // design: one life icon
  std::vector<Ref<Object>> LifeArray;  // icons on show, oldest first
  Object* GameOverPanel = nullptr;
  Object* TapText = nullptr;

  void Start() override;

  void InitialiseLives();
  // A wrong answer or a time-out; the last icon starts the game over.
  void ReduceLives();
  // The extra-life power-up: never beyond 5 icons.
  void AddLife();
  // Starts the game-over sequence (timer gone, panel fading in, tap prompt).
  void GameOver();
  void InterruptGameOver();
  // Leaves the level through the result upload, with the time scale back to 1.
  void Quit();

  Routine GameOverSequence();
  bool gameOverStarted() const { return gameOver_.running() || overStarted_; }

 private:
  RoutineHandle gameOver_;
  bool overStarted_ = false;
  bool quitBound_ = false;
};

}  // namespace brontix
