#pragma once
// The score display of the play screen, on "Score": the one way the screen changes the
// score, and a display alternating between the level score and the total.
#include "platform/Behaviour.h"
#include "platform/Label.h"

namespace brontix {

class Score : public Behaviour {
 public:
  Label* ScoreText = nullptr;
  int LevelScore = 0;
  int TotalScore = 0;
  RoutineHandle Running;

  void Start() override;

  void AdjustScore(int a);
  Routine Cycle();
};

}  // namespace brontix
