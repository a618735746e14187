#pragma once
// The settings dialog's answer time: how fast a right answer must come for a fact to count as
// known, from 2 to 10 seconds or no limit at all (calm mode), kept for the player.
#include <string>

#include "platform/Behaviour.h"

namespace brontix {

class GameManager;

class Object;

class FluencySetting : public Behaviour {
 public:
  // The choices in order: 2 .. 10 seconds, then no limit (0).
  static int Step(int seconds, int by);
  static std::string Text(int seconds, const GameManager* gm = nullptr);

  void Start() override;
  void Change(int by);
  void Refresh();
};

// The row: caption, hint, "-", the value and "+", at top on the card.
void BuildFluencySetting(Engine& e, Object* card, float top);

}  // namespace brontix
