#pragma once
// The recap panel of a finished level: the level score, then the total counting up from its
// old value, then the buttons to leave (or retry) through the result upload.
#include "platform/Behaviour.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace brontix {

class LevelRecap : public Behaviour {
 public:
  static constexpr double kLevelScoreSeconds = 1;
  static constexpr double kCountStep = 0.01;

  Object* InteractPanel = nullptr;
  Label* SummaryText = nullptr;
  RoutineHandle Effect;

  // Count-up state.
  int OldScore = 0;
  int a = 0;

  void Start() override;

  Routine ScoreEffect();
  // Ends the count-up at once on the final total.
  void Skip();
  void Exit();
  void Retry();
  Routine SaveAndMove(bool isExiting);

 private:
  void Summary(const std::string& text);
  bool leaving_ = false;
};

}  // namespace brontix
