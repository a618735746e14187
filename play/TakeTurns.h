#pragma once
// A spot of the play screen where one thing shows at a time (a streak banner, a power-up): what
// comes while another is on show waits for it to go, then grows quickly to its full size, is
// held there to be read and goes.
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace brontix {

class TakeTurns : public Behaviour {
 public:
  static constexpr float kFirstScale = 0.4f;

  // The spot of this name and rectangle, on the screen being built.
  static Object* MakeSpot(Engine& e, const char* name, float x, float y, float w, float h);

  // Shows `shown`, a hidden child of this spot, in its turn for `seconds` at full size, then
  // destroys it. Run by (or awaited in) a routine of the one who made it.
  Routine Show(Ref<Object> shown, double seconds);
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

}  // namespace brontix
