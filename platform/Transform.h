#pragma once
// Position, rotation and scale of an object, and its rectangle for interface layout.
#include "platform/Vec.h"

namespace brontix {

struct Transform {
  Vec3 position;             // local position
  Quat rotation;             // local rotation
  Vec3 scale{1, 1, 1};       // local scale
};

// The layout rectangle of an interface object, relative to its parent's rectangle.
// Anchors are fractions of the parent (0,0 lower left; 1,1 upper right). With equal anchors
// the object has sizeDelta as its size; with stretched anchors sizeDelta is added to the
// anchored span. anchoredPosition moves the pivot from its anchor point.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Fills the parent, shrunk by the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
  }
  // A fixed-size rectangle whose pivot sits at anchor (ax, ay) of the parent, moved by (x, y).
  void Place(float ax, float ay, float x, float y, float w, float h) {
    anchorMin = anchorMax = {ax, ay};
    pivot = {ax, ay};
    anchoredPosition = {x, y};
    sizeDelta = {w, h};
  }
  // The lower-left and upper-right offsets from the anchor corners.
  Vec2 OffsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
  }
  Vec2 OffsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
  }
};

}  // namespace brontix
