#pragma once
// The settings dialog over the main menu: focus mode and adaptive choice, each with an on
// and an off button; the active side shows white, the other tinted.
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class SettingsScreen : public Behaviour {
 public:
  Color disabledColor{0.55f, 0.57f, 0.62f, 1};  // design

  void Start() override;
  void onFocus();
  void offFocus();
  void onAdaptive();
  void offAdaptive();
  void RefreshButtons();
  void Close();
};

}  // namespace brontix
