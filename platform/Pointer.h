#pragma once
// What the player's fingers and mouse are doing, as a front end (or a script) reports it
// before each frame: the touches down now with their positions, and whether the primary or
// the secondary button went down during this frame. The engine clears the "this frame" flags
// at the end of every frame.
#include <vector>

#include "platform/Vec.h"

namespace brontix {

struct Touch {
  long id = 0;
  Vec2 position;  // window pixels, origin at the top left
};

struct PointerState {
  std::vector<Touch> touches;  // fingers down now (a held primary mouse button counts as one)
  bool primaryPressed = false;   // the primary button (or a finger) went down this frame
  bool secondaryPressed = false; // the secondary button went down this frame
  void EndFrame() { primaryPressed = secondaryPressed = false; }
};

}  // namespace brontix
