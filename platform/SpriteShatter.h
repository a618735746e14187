#pragma once
// A sprite cut into a grid of pieces that scatter when it shatters and go back into place
// when it is reset. The engine keeps only the state; the front end draws the pieces, each
// piece's path fixed by its place in the grid so that every shatter looks the same.
#include <vector>

#include "platform/Component.h"
#include "platform/Vec.h"

namespace brontix {

class SpriteShatter : public Copyable<SpriteShatter> {
 public:
  static constexpr double kMoveSeconds = 0.6;  // real time a scatter or a return takes

  struct Piece {
    Rect source;   // part of the picture, as fractions of it (lower-left origin)
    Vec2 offset;   // how far it flies, in sizes of the sprite
    float angle;   // how far it turns, degrees
  };

  int columns = 4;
  int rows = 4;

  void Shatter();
  void Reset();
  bool shattered() const { return shattered_; }
  // 0 whole, 1 fully scattered, at real time `now`.
  float Spread(double now) const;
  std::vector<Piece> Pieces() const;

 private:
  bool shattered_ = false;
  double changedAt_ = -1e9;
  float from_ = 0;  // the spread when it last changed direction
};

}  // namespace brontix
