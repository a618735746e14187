#pragma once
// Dresses the play screen in the current level's theme and calculator skin when it starts.
#include "platform/Behaviour.h"

namespace brontix {

class GameTheme : public Behaviour {
 public:
  void Start() override;
  // The calculator skin used for a level's calc index: one beyond the last takes the last.
  static int CalcIndex(int calc, int skins);
};

}  // namespace brontix
