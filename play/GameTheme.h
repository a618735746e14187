#pragma once
// Dresses the play screen in the current level's theme and calculator skin when it starts.
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Image;
class Problem;

class GameTheme : public Behaviour {
 public:
  // Wiring, handed over by the scene's builder: the pictures and the problem it dresses.
  Ref<Image> ProblemPanel;
  Ref<Image> Keypad;
  Ref<Problem> ProblemRef;

  void Start() override;
  // The calculator skin used for a level's calc index: one beyond the last takes the last.
  static int CalcIndex(int calc, int skins);
};

}  // namespace brontix
