#pragma once
// The settings dialog over the main menu: focus mode and adaptive choice, each with an on
// and an off button; the active side is lit in green with white words, the other pale with
// dark words, so the lit side reads as the one chosen.
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class SettingsScreen : public Behaviour {
 public:
  Color disabledColor{0.86f, 0.9f, 0.95f, 1};  // design: the inactive side
  Color chosenColor{0.30f, 0.69f, 0.31f, 1};   // design: the active side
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
