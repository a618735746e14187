#pragma once
// What a teacher set for a child's class, taken at each sign-in: the answer time (or calm
// mode, no time limit), questions read aloud and the Next button in the tables check. It
// lives on the game state's object, so the reply may come while the child moves on.
#include "platform/Behaviour.h"

namespace brontix {

class Engine;

class ClassArrangements : public Behaviour {
 public:
  // Asks the server for the signed-in player's classes and applies the first one's
  // arrangements; nothing changes when the child is in no class or the server is away.
  static void Fetch(Engine& e);

 private:
  Routine Ask();
};

}  // namespace brontix
