#pragma once
// What a front end that keeps its last drawn frame draws next, from what changed: nothing,
// a few regions of whole pixels, or the whole window; and whether the layers under what
// changes are kept composed (the "base", a picture of the frame's first objects): it is
// composed once what changes has started at the same object for two frames running, and let
// go as soon as anything it shows changes (a new screen, a resize).
#include <cstddef>
#include <vector>

#include "interface/CanvasView.h"
#include "interface/FrameChanges.h"

namespace brontix {

class RedrawPlan {
 public:
  struct Step {
    bool draw = false;  // false: the window already shows the frame
    bool whole = false;
    std::vector<PixelRect> regions;  // whole pixels inside the window, when not whole
    long area = 0;                   // pixels drawn
    bool dropBase = false;           // the kept base no longer shows the frame's first objects
    size_t composeBase = 0;          // compose a base of this many objects first (0: none)
    size_t baseObjects = 0;          // objects the base holds for this drawing (0: no base)
  };

  // `whole`: the window must be drawn whole (new, uncovered, resized); `settle`: draw even
  // if nothing changed; `canKeep`: the front end can keep a base at all.
  Step Next(const FrameChanges::Change& change, const CanvasView& view, bool whole, bool settle, bool canKeep);
  // The front end could not make the base it was asked to compose.
  void BaseFailed() { baseObjects_ = 0; }

 private:
  size_t baseObjects_ = 0;  // 0: no base
  int baseW_ = 0, baseH_ = 0;
  size_t lastUnchanged_ = 0;  // objects that held still at the last change
};

}  // namespace brontix
