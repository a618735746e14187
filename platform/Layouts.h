#pragma once
// Layout groups: a parent that places its shown children itself.
#include "platform/Component.h"
#include "platform/Vec.h"

namespace brontix {

// Children in a grid of fixed cells, filled row by row from the upper left.
class GridLayout : public Copyable<GridLayout> {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  int columns = 3;
  float padLeft = 0, padTop = 0;
};

// Children stacked top to bottom (or left to right), each keeping its own size.
// With fitContent the parent's size grows to hold them (a scroll view's content).
class ListLayout : public Copyable<ListLayout> {
 public:
  bool horizontal = false;
  float spacing = 0;
  float padding = 0;
  bool fitContent = true;
  bool centerCross = true;  // centre children across the stacking direction
};

// Its children change sides when the language reads right to left: a list row whose name
// goes to the right and score to the left, a screen whose back button goes to the top right.
// Only its own children move; what lies inside each keeps its order (a sum stays as it is).
class MirroredRightToLeft : public Copyable<MirroredRightToLeft> {};

// A scrolling view: its child "content" moves; position 1 shows the top, 0 the bottom.
class ScrollView : public Copyable<ScrollView> {
 public:
  float position = 1;
};

}  // namespace brontix
