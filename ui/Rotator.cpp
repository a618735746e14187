/*
 * Turns a one-finger drag into a steady spin of the chosen object. Update counts the touch's
 * frames in m_inc and takes the direction from two x positions; _Rotating applies one frame's turn
 * at a fixed speed, however far the finger moved.
 */
#include "ui/Rotator.h"

#include <cmath>

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

void Rotator::Update() {
  const PointerState& p = engine().pointer;
  if (p.touches.empty()) {
    // Starts the count over; otherwise a new touch would be compared with where the last one
    // ended.
    m_inc = 0;
    return;
  }
  if (m_objecttorotate && p.touches.size() == 1) {
    const float x = std::trunc(p.touches[0].position.x);
    if (m_inc == 0) m_firstpoint = m_secondpoint = x;
    ++m_inc;
    if (m_inc >= 11) {
      m_secondpoint = x;
      if (m_firstpoint < m_secondpoint) _Rotating(false);
      else if (m_firstpoint > m_secondpoint) _Rotating(true);
    }
  }
  // After the frame's turn: the next frame compares against this one.
  if (m_inc >= 10) m_firstpoint = std::trunc(p.touches[0].position.x);
}

void Rotator::_Rotating(bool m_right) {
  Object* o = m_objecttorotate.get();
  GameManager* gm = GameManager::Instance(engine());
  if (!o || (gm && gm->Access().calmMotion)) return;  // calm motion: the dinosaur does not spin
  const float degrees = kDegreesPerSecond * static_cast<float>(engine().clock().deltaTime()) * (m_right ? 1 : -1);
  // Half the angle, in radians, as a quaternion needs: a frame of 0.02 s turns 4 degrees, which
  // gives about 0.035.
  const float half = degrees * 3.14159265f / 360.0f;
  const Quat turn{0, std::sin(half), 0, std::cos(half)};
  const Quat& q = o->transform.rotation;
  // Turned about its own vertical axis: q * turn.
  o->transform.rotation = Quat{q.w * turn.x + q.x * turn.w + q.y * turn.z - q.z * turn.y,
                               q.w * turn.y - q.x * turn.z + q.y * turn.w + q.z * turn.x,
                               q.w * turn.z + q.x * turn.y - q.y * turn.x + q.z * turn.w,
                               q.w * turn.w - q.x * turn.x - q.y * turn.y - q.z * turn.z};
}

}  // namespace brontix
