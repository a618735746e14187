#pragma once
// Turns an object about its vertical axis while one finger drags sideways: the first ten
// frames of a touch never turn it, then each frame compares the finger with the frame before.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace brontix {

class Object;

class Rotator : public Copyable<Rotator, Behaviour> {
 public:
  static constexpr float kDegreesPerSecond = 200;

  Ref<Object> m_objecttorotate;  // design
  int m_inc = 0;
  float m_firstpoint = 0;
  float m_secondpoint = 0;

  void Update() override;
  // One frame's turn: the "up" way when m_right, the other way otherwise.
  void _Rotating(bool m_right);
};

}  // namespace brontix
