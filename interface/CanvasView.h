#pragma once
// Where the design canvas (lower-left origin, y up) lands in a window of pixels (upper-left
// origin, y down): scaled to match the window's height, keeping its aspect, centred, with bars
// where the window is wider (or, for a portrait window, taller) than the canvas.
#include "platform/Vec.h"

namespace brontix {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // upper-left corner, y down
};

struct CanvasView {
  int windowW = 0, windowH = 0;
  float scale = 1;            // pixels per design unit
  float left = 0, top = 0;    // pixel position of the canvas's upper-left corner
  Vec2 canvas{2732, 2048};

  static CanvasView Fit(int windowW, int windowH, Vec2 canvas);
  PixelRect ToPixels(const Rect& design) const;
  // The design point under a window pixel.
  Vec2 ToDesign(float px, float py) const;
  // The canvas itself in pixels.
  PixelRect Frame() const { return ToPixels({0, 0, canvas.x, canvas.y}); }
};

}  // namespace brontix
