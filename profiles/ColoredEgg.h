#pragma once
// The colour a colour button stands for; read by DinoChooser when the button is pressed.
#include "platform/Color.h"
#include "platform/Component.h"

namespace brontix {

class ColoredEgg : public Copyable<ColoredEgg> {
 public:
  ColoredEgg() = default;
  explicit ColoredEgg(Color c) : EggColor(c) {}
  Color EggColor;
};

}  // namespace brontix
