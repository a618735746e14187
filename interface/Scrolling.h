#pragma once
// Scrolling a list by a distance, as a finger's drag or a mouse wheel would.
#include "platform/Vec.h"

namespace brontix {

class Engine;
class Object;

class Scrolling {
 public:
  // Moves the scroll view's content by dy canvas units (positive: on down the list); false
  // when the object has no scroll view. Content that fits in its view does not move.
  static bool ScrollBy(const Engine& e, Object& view, float dy);
};

}  // namespace brontix
