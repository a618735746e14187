#include "interface/RedrawPlan.h"

#include <algorithm>
#include <cmath>

namespace brontix {

RedrawPlan::Step RedrawPlan::Next(const FrameChanges::Change& change, const CanvasView& view, bool whole,
                                  bool settle, bool canKeep) {
  Step s;
  const int w = view.windowW, h = view.windowH;
  s.area = static_cast<long>(w) * h;
  if (!whole) {
    // Once what was moving holds still, one whole drawing puts every picture at its size.
    if (!change.any && !settle) return s;
    whole = change.all || !change.any;
    long area = 0;
    for (const Rect& r : change.regions) {
      if (whole) break;
      PixelRect p = view.ToPixels(r);
      // Whole pixels, a little wider for smoothing at the edges, inside the window.
      int x0 = std::max(0, static_cast<int>(std::floor(p.x)) - 2);
      int y0 = std::max(0, static_cast<int>(std::floor(p.y)) - 2);
      int x1 = std::min(w, static_cast<int>(std::ceil(p.x + p.w)) + 2);
      int y1 = std::min(h, static_cast<int>(std::ceil(p.y + p.h)) + 2);
      if (x1 <= x0 || y1 <= y0) continue;
      s.regions.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                           static_cast<float>(y1 - y0)});
      area += static_cast<long>(x1 - x0) * (y1 - y0);
    }
    // Most of the window: one whole drawing is as cheap and simpler.
    if (area * 2 > s.area) whole = true;
    if (!whole && s.regions.empty()) return s;
    if (!whole) s.area = area;
  }
  if (whole) s.regions.clear();
  s.draw = true;
  s.whole = whole;
  const size_t still = change.unchangedObjects;
  if (baseObjects_ && (baseW_ != w || baseH_ != h || baseObjects_ > still || !canKeep)) {
    s.dropBase = true;
    baseObjects_ = 0;
  }
  if (canKeep && !baseObjects_ && !whole && still > 0 && still == lastUnchanged_) {
    s.composeBase = still;
    baseObjects_ = still;
    baseW_ = w;
    baseH_ = h;
  }
  if (change.any) lastUnchanged_ = still;
  s.baseObjects = baseObjects_;
  return s;
}

}  // namespace brontix
