#pragma once
// The shown object tree flattened in draw order, each object with its rectangle on the design
// canvas after animations and transforms, its opacity, and whether taps may reach it. The
// command builder draws it front to back; taps search it back to front.
//
// Transforms: an object's transform.position (x, y) is in world units and moves its rectangle
// by kDesignPerWorldUnit design units each; transform.scale scales it about its centre (a
// negative scale mirrors it); a rotation in the screen plane turns pictures; a model (an
// object with model parts) turned about its vertical axis is a flat picture seen from the
// front: mirrored when it faces left, narrowed down to half its width as it turns to face
// the player (the art is a side view).
#include <vector>

#include "platform/Vec.h"

namespace brontix {

class Animations;
class Engine;
class Object;

struct ShownItem {
  Object* object = nullptr;
  Rect rect;             // design units, lower-left origin
  float alpha = 1;       // canvas groups and fades multiplied down the tree
  bool flipX = false;    // mirrored (negative scale, or a model turned past side-on)
  bool flipY = false;
  float angle = 0;       // turn in the screen plane, degrees anticlockwise
  bool takesTaps = true; // no canvas group above it lets taps through
  float scale = 1;       // size against its layout rectangle (animations, transforms)
  bool clipped = false;  // inside a scroll view: only the part within clip shows and takes taps
  Rect clip;
  // A piece of a shattered sprite: only this part of its picture (fractions, lower-left
  // origin), moved by pieceOffset (fractions of the picture's size); rect is the whole sprite's.
  bool piece = false;
  Rect source{0, 0, 1, 1};
  Vec2 pieceOffset;
  // A camera's veil over the whole view (its surface's material says which).
  bool veil = false;
};

class ShownTree {
 public:
  static constexpr float kDesignPerWorldUnit = 100;
  // Opacity of a button that cannot be pressed, and of everything on it.
  static constexpr float kDisabledAlpha = 0.45f;

  // Scenes' top-level objects in order, then the objects kept across loads (the game state's
  // toasts) on top. `now` is the unscaled clock, so that menus animate while the game is paused.
  // Animations seen for the first time start now.
  static std::vector<ShownItem> Build(const Engine& e, Animations& anims, double now);
  // The same without starting or forgetting any animation: one not yet drawn is at rest.
  static std::vector<ShownItem> Peek(const Engine& e, const Animations& anims, double now);

 private:
  static std::vector<ShownItem> Walk(const Engine& e, const Animations& anims, Animations* live,
                                     double now);
};

}  // namespace brontix
