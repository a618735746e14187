#pragma once
// How the player wants every text drawn, whatever the screen: a font in place of the game's
// own, larger sizes (the question and keypad larger still), and a high-contrast palette of
// dark words on light plates with dark outlines round buttons. The game says which it is.
#include <string>
#include <vector>

#include "platform/Color.h"

namespace brontix {

class Object;

struct DrawLook {
  std::string font;               // empty: each label's own font
  float textScale = 1;            // every text, shrunk again where it does not fit
  float mainScale = 1;            // texts of the objects named in mainNames, and of their children
  std::vector<std::string> mainNames;
  bool highContrast = false;
  bool calmMotion = false;  // see Animations::calm

  static constexpr Color kInk{0, 0, 0, 1};
  static constexpr Color kFaintInk{0.25f, 0.25f, 0.25f, 1};  // placeholders: still over 7:1 on the plate
  static constexpr Color kPlate{1, 1, 1, 1};
  static constexpr Color kOutline{0, 0, 0, 1};
  static constexpr float kOutlineWidth = 10;  // canvas units

  // The size factor of a text drawn by this object.
  float ScaleFor(const Object& o) const;
};

}  // namespace brontix
