#pragma once
// A minimal 2-D physics body: forces for one step, gravity and linear drag, integrated on the
// game clock by its own Update, moving its object's transform in x and y.
#include "platform/Behaviour.h"
#include "platform/Vec.h"

namespace brontix {

class Body2D : public Copyable<Body2D, Behaviour> {
 public:
  static constexpr float kGravity = -9.81f;

  float mass = 1;
  float gravityScale = 1;
  float drag = 0;        // linear drag per second: velocity shrinks by 1 / (1 + drag * dt)
  Vec2 velocity;

  // Adds a force for the next physics step only (not an impulse).
  void AddForce(Vec2 f) { force_ = force_ + f; }
  Vec2 pendingForce() const { return force_; }

  // One physics step of dt game seconds; Update calls it with the frame's game time.
  void Integrate(float dt);
  void Update() override;

 private:
  Vec2 force_;
};

}  // namespace brontix
