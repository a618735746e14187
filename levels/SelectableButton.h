#pragma once
// A level-editor button standing for a number: an on/off toggle, or one of the group of shown
// buttons of its page, of which only the pressed one stays selected.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class SelectableButton : public Copyable<SelectableButton, Behaviour> {
 public:
  static constexpr const char* kTag = "SelectableButton";
  // Vertical offset of the "Text" label's upper-right corner: it sits a little lower while
  // selected, as if pressed in, and stays on the button's face.
  static constexpr float kSelectedLabelTop = 16;
  static constexpr float kUnselectedLabelTop = 30;

  void Start() override;
  void Press();
  // Forgets the selection without changing the look.
  void ResetState() { state = 0; }

  // Design values.
  std::string SelectedSprite;
  std::string UnselectedSprite;
  Color SelectedTint;
  bool Toggleable = false;  // true: one of a group
  int state = 0;            // 1 selected; the designed value is the first selection
  int value = 1;

  Color BasicColor;  // the image's own tint, taken at start

 private:
  void ShowSelected();
};

}  // namespace brontix
