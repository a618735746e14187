#pragma once
// Where an object's rectangle lies on the design canvas (lower-left origin, design units):
// anchors, pivots and sizes against the parent's rectangle, grid and list cells, content
// moved by its scroll view.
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
};

}  // namespace brontix
