#pragma once
// The lives row of the play screen, on "Lives": one icon per life, and the game-over
// sequence once the last is gone.
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Engine;
class LevelTimer;
class Roar;

class Lives : public Behaviour {
 public:
  static constexpr int kMaxFromPowerUps = 5;
  static constexpr double kFadeStep = 0.05;    // seconds between opacity steps
  static constexpr float kAlphaStep = 0.01f;   // single precision: the prompt comes on pass 52
  static constexpr float kPromptAlpha = 0.5f;
  static constexpr double kFinalWait = 2;

  // Design: one life icon (a default one is made when the design gives none).
  std::shared_ptr<Object> Life;

  std::vector<Ref<Object>> LifeArray;  // icons on show, oldest first
  // Wiring, handed over by the scene's builder.
  Object* GameOverPanel = nullptr;
  Object* TapText = nullptr;
  Ref<LevelTimer> TimerRef;  // removed by the game over itself
  Ref<Roar> RoarRef;

  void Start() override;

  void InitialiseLives();
  // A wrong answer or a time-out; the last icon starts the game over.
  void ReduceLives();
  // The extra-life power-up: never beyond 5 icons.
  void AddLife();
  // Starts the game-over sequence (timer gone, panel fading in, tap prompt).
  void GameOver();
  void InterruptGameOver();
  // Leaves the level through the result upload, with the time scale back to 1; one upload at
  // a time.
  void Quit();

  Routine GameOverRoutine();
  // The result upload; once it has failed, Quit may be tapped again.
  Routine Upload();
  bool gameOverRunning() const { return Running.running(); }
  RoutineHandle Running;

  // The life icon as the play screen designs it.
  static std::shared_ptr<Object> MakeLifeTemplate(Engine& e);

 private:
  void Init();
  bool ready_ = false;
  bool quitting_ = false;
};

}  // namespace brontix
