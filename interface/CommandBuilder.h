#pragma once
// Turns the shown tree into draw commands: the canvas's own backdrop, then each shown object
// front to back: its plain or rounded rectangle or its picture (tinted by its colour; a
// model part tinted by its material colour), its label, and a text input's text or
// placeholder with a blinking caret, each faded by the object's opacity and kept inside its
// scroll view. What covers the whole canvas (a scene's backdrop, a dialog's dimming) also
// fills a wider window's margins: a colour reaches on, a picture goes on mirrored at its
// edges, so no bars show and nothing is stretched.
#include <vector>

#include "interface/DrawCommand.h"
#include "interface/DrawLook.h"
#include "interface/ShownTree.h"

namespace brontix {

class CommandBuilder {
 public:
  // The camera veils drawn, by material name.
  static constexpr const char* kMosaicVeil = "Pixelation_Fader";
  static constexpr const char* kBlackVeil = "BlackFade";
  static constexpr Color kBackdrop{0.93f, 0.95f, 0.98f, 1};
  static constexpr Color kInputInk{0.1f, 0.1f, 0.15f, 1};
  static constexpr float kInputPad = 40;  // canvas units between an input's edge and its text

  // `now` (seconds) makes the caret blink; `sizes` gives pictures their aspect.
  // `look` is the player's way with texts and buttons.
  static DrawFrame Build(const std::vector<ShownItem>& items, Vec2 canvas, PictureSizes& sizes,
                         double now, const DrawLook& look = {});
};

}  // namespace brontix
