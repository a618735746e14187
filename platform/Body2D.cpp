#include "platform/Body2D.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace brontix {

void Body2D::Integrate(float dt) {
  // A paused clock takes no step, so a force waits for the first real step.
  if (dt <= 0) return;
  float m = mass > 0 ? mass : 1;
  velocity = velocity + (force_ * (1 / m) + Vec2{0, kGravity * gravityScale}) * dt;
  velocity = velocity * (1 / (1 + drag * dt));
  Vec3& p = owner().transform.position;
  p.x += velocity.x * dt;
  p.y += velocity.y * dt;
  force_ = {};
}

void Body2D::Update() { Integrate(static_cast<float>(engine().clock().deltaTime())); }

}  // namespace brontix
