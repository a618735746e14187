#pragma once
// The settings dialog over the main menu: focus mode and adaptive choice, each one button that
// says ON or OFF and turns the other way when tapped; on is lit in green with white words, off
// pale with dark words, the look of every switch of the settings.
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class SettingsScreen : public Behaviour {
 public:
  Color disabledColor{0.86f, 0.9f, 0.95f, 1};  // design: a switch that is off
  Color chosenColor{0.30f, 0.69f, 0.31f, 1};   // design: a switch that is on
  Color chosenInk{1, 1, 1, 1};
  Color idleInk{0.12f, 0.14f, 0.20f, 1};

  void Start() override;
  void onFocus();
  void offFocus();
  void onAdaptive();
  void offAdaptive();
  void RefreshButtons();
  void Close();
};

}  // namespace brontix
