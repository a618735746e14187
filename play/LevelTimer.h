#pragma once
// The shrinking progress bar of the play screen, on "ProgressContainer": one step per frame,
// refilled for every problem, frozen while an answer is judged, paused or slowed down.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/Object.h"

namespace brontix {

class LevelTimer : public Behaviour {
 public:
  // Design: at least 10 colours, 0 when nearly full, 9 when nearly empty.
  std::vector<Color> ProgressColors;

  Object* BarContainer = nullptr;
  Object* Bar = nullptr;
  float BarSize = 0;
  RoutineHandle Running;
  bool isPaused = false;
  bool SpeedUpTimerInPlay = true;
  float nSeconds = 0;
  bool Pulsing = false;

  // Countdown state, kept for tests and diagnostics.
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
};

}  // namespace brontix
