#pragma once
// The score display of the play screen, on "Score": the one way the screen changes the
// score, and a display cycling through the level score and the total.
#include "platform/Behaviour.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace brontix {

class TopScoreBox;

class Score : public Behaviour {
 public:
  static constexpr double kScoreSeconds = 4;
  static constexpr double kLineSeconds = 1;

  Label* ScoreText = nullptr;    // its own "ScoreText"
  Ref<TopScoreBox> TopScoreRef;  // wired by the scene's builder; removed at once on an official level
  int LevelScore = 0;
  int TotalScore = 0;
  RoutineHandle Running;

  void Start() override;

  // Changes both scores, shows the new level score at once and, on a player's level,
  // restarts the top-score box.
  void AdjustScore(int a);
  Routine Cycle();

 private:
  void Init();
  bool ready_ = false;
};

}  // namespace brontix
