#pragma once
// The shrinking progress bar of the play screen, on "ProgressContainer": one step per frame,
// refilled for every problem, frozen while an answer is judged, paused or slowed down; when it
// runs out the problem is replaced and a life is lost.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Object.h"

namespace brontix {

class Lives;
class Problem;
class SoundSource;

class LevelTimer : public Behaviour {
 public:
  static constexpr int kStepsPerSecond = 60;
  static constexpr float kShrink = 0.95f;
  static constexpr float kShortest = 2;  // no shrinking at or below this; the pulse comes instead
  static constexpr float kSlowScale = 0.5f;
  static constexpr float kSlowPitch = 0.8f;
  static constexpr double kSlowSeconds = 5;

  // Design: at least 10 colours, entry 0 when nearly full, entry 9 when nearly empty.
  std::vector<Color> ProgressColors = DefaultColors();

  // Wiring, handed over by the scene's builder.
  Ref<Problem> ProblemRef;
  Ref<Lives> LivesRef;
  Ref<SoundSource> MusicRef;  // "GameMusic", slowed with the clock

  Object* BarContainer = nullptr;
  Object* Bar = nullptr;
  float BarSize = 0;
  RoutineHandle Running;
  bool isPaused = false;
  bool SpeedUpTimerInPlay = true;
  float nSeconds = 0;
  bool Pulsing = false;
  // The player's "time alert" help: a soft tick on "TimeAlert" 2 s before the bar runs out.
  bool TimeAlert = false;
  static constexpr int kAlertSteps = 2 * kStepsPerSecond;
  // The player's "more time": each question's steps multiplied by 1, 1.5 or 2.
  float TimeFactor = 1;
  // Calm motion: the bar shortens once a second, not every step.
  bool Stepped = false;
  float barLeft = 0;  // the width the countdown has reached (the bar shows it, or its whole second)

  // Countdown state, readable by tests and diagnostics.
  int nTicks = 0;
  float sizeAdj = 0;
  float interval = 0;
  int tick = 0;

  void Start() override;

  // A new problem: shrinks the time after a right answer and restarts from a full bar.
  void Reset(bool isCorrect);
  void Pause();
  // Refused unless the time scale is exactly 1, so a slow-down keeps the bar frozen.
  void UnPause();
  // The slow-down power-up.
  void AddTime();
  // Removes the timer and ends its routines (game over).
  void Kill();
  void DoTimeOut();

  Routine ResetTimer();
  Routine SlowDown();

  // Ten colours from green (full) to red (empty).
  static std::vector<Color> DefaultColors();

 private:
  // Reads the level and finds the bar; Reset may come before Start on the same frame.
  void Init();
  bool ready_ = false;
};

}  // namespace brontix
