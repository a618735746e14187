#pragma once
// The level intro panel: shows the level's name, author, description and record, fades in,
// stays 5 seconds and fades out (or goes at once when tapped); its going starts the keypad.
#include <string>
#include <vector>

#include "core/Records.h"
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class GameManager;

class Calculator;

class SlideUI : public Behaviour {
 public:
  static constexpr double kShownSeconds = 5.0;

  // ---- Design ----
  std::vector<std::string> Animations;  // entry 1 plays as the panel leaves

  Ref<Calculator> CalculatorRef;        // wired by the scene's builder: the panel's going starts it

  void Start() override;
  void Dismiss();
  Routine Slide();

  // "Top scorer: <name> (<score>) and times played: <count>" for a player's level, each part
  // only when it has something to say; "" for an official level.
  static std::string RecordLine(const Level& level, const GameManager* gm = nullptr);
  // "<level> by <player>", or whichever of the two is known.
  static std::string NameLine(const Level& level, const GameManager* gm = nullptr);

  bool gone() const { return gone_; }

 private:
  // Starts play and removes the panel, once.
  void Leave();
  bool gone_ = false;
};

}  // namespace brontix
