#include "interface/CanvasView.h"

#include <algorithm>

namespace brontix {

CanvasView CanvasView::Fit(int windowW, int windowH, Vec2 canvas) {
  CanvasView v;
  v.windowW = windowW;
  v.windowH = windowH;
  v.canvas = canvas;
  // Matching the height is the same as fitting for every window at least as wide as 4:3.
  v.scale = std::min(windowH / canvas.y, windowW / canvas.x);
  v.left = (windowW - canvas.x * v.scale) / 2;
  v.top = (windowH - canvas.y * v.scale) / 2;
  return v;
}

PixelRect CanvasView::ToPixels(const Rect& r) const {
  return {left + r.x * scale, top + (canvas.y - r.y - r.h) * scale, r.w * scale, r.h * scale};
}

Vec2 CanvasView::ToDesign(float px, float py) const {
  return {(px - left) / scale, canvas.y - (py - top) / scale};
}

}  // namespace brontix
