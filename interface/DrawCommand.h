#pragma once
// One plain drawing step of a frame: all a front end needs to draw the game, and nothing of
// the game itself. Rectangles are in canvas units (lower-left origin, y up); a front end maps
// the canvas into its window (see CanvasView) and draws the commands in order, each faded by
// its opacity. Clips nest: a ClipPush limits every command up to its ClipPop (and the clips
// around it).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Vec.h"

namespace brontix {

struct DrawCommand {
  enum class Kind {
    Rect,         // `rect` filled with `color`
    RoundedRect,  // the same with corners of `radius` canvas units
    Picture,      // the picture `name` stretched over `rect`, tinted by `color` (tint times picture)
    Text,         // `text` fitted into `rect` (the wrap box): shrunk, never grown, to fit
    ClipPush,     // limit what follows to `rect`
    ClipPop,      // end the innermost clip
    Mosaic,       // what is drawn so far inside `rect`, drawn again as square cells of `size`
                  // canvas units, one sample each (a camera's pixelation veil)
  };
  enum class Align { Left, Center, Right };

  Kind kind = Kind::Rect;
  Rect rect;
  Color color;
  float opacity = 1;
  // Drawn in the window's margins, where a window wider (or taller) than the canvas shows
  // more than the canvas: a scene's backdrop. A Rect so marked fills every pixel of the
  // window that the canvas does not cover; a Picture is drawn where it stands, unclipped.
  // Everything else stays inside the canvas.
  bool beyondCanvas = false;
  // The object drawn, as an opaque number that stays the same from frame to frame (never an
  // address to follow): a front end that redraws only what changed compares frames by it.
  std::uintptr_t owner = 0;
  // At its layout size (not pulsing, popping or turned): a front end may rasterise it for
  // exactly the pixels it covers.
  bool atRest = true;
  // Its size against its layout size (a pop or a pulse): a front end may fit and rasterise a
  // text as it rests and stretch that, rather than shape it anew at every size it passes.
  float scale = 1;

  float radius = 0;  // RoundedRect

  // Picture: `name` is the asset name; `source` the part of the picture drawn, as fractions
  // of its width and height from its upper-left corner.
  std::string name;
  Rect source{0, 0, 1, 1};
  bool flipX = false, flipY = false;
  float angle = 0;  // degrees anticlockwise about the rectangle's centre

  // Text: `name` is the font; `size` the font size in canvas units; `wrap` breaks lines at
  // the box's width. `caret` draws a text cursor just after the text (at the aligned edge of
  // the box when the text is empty), `size` * 1.1 tall, centred in the box.
  std::string text;
  float size = 0;
  bool bold = false;
  Align align = Align::Center;
  bool wrap = false;
  bool caret = false;
  // The size before the player's larger text (canvas units; 0: `size`): the fitting may shrink
  // it back to the floor of this usual size.
  float usualSize = 0;
  // Drawn under the fitted text, a little larger than it and inside `rect` (none when clear).
  Color plate{0, 0, 0, 0};
};

// What a front end is asked to draw in one frame: the canvas size and the commands in order.
struct DrawFrame {
  Vec2 canvas{2732, 2048};
  // The colour the window is cleared to; the canvas's own backdrop is a command.
  Color clear{0.06f, 0.07f, 0.12f, 1};
  std::vector<DrawCommand> commands;
};

// What the command builder asks of a front end about its pictures.
class PictureSizes {
 public:
  virtual ~PictureSizes() = default;
  // Width over height of a picture; 1 when it is unknown or cannot be read.
  virtual float Aspect(const std::string& name) = 0;
};

}  // namespace brontix
