#pragma once
// Where an object's rectangle lies on the design canvas (lower-left origin, design units):
// anchors, pivots and sizes against the parent's rectangle, grid and list cells, content
// moved by its scroll view.
#include <vector>

#include "platform/Vec.h"

namespace brontix {

class Engine;
class Object;

class Layout {
 public:
  // On the engine's canvas (see UiState).
  static Rect RectOf(const Engine& e, const Object& o);
  // On a canvas of that size.
  static Rect RectOf(const Object& o, Vec2 canvas);
  // The rectangles of all of p's children, in order, given p's own: one pass over them, where
  // RectOf child by child costs a pass over the earlier siblings each.
  static std::vector<Rect> ChildRects(const Object& p, const Rect& pr);
  // Whether p's children change sides (MirroredRightToLeft in a right-to-left language).
  static bool Mirrors(const Object* p);

 private:
  static Rect LayoutChild(const Object& o, const Object* p, const Rect& pr, int index, float alongBefore,
                          bool mirror);
};

}  // namespace brontix
