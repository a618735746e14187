#pragma once
// The animation controllers the scenes name, played by the interface: each gives an object a
// pose (offset, scale, opacity) from the seconds since its animator was switched on or given
// that controller. Unknown names leave the object as it is.
//
//   SlideIn / SlideOut    from above the canvas down into place / from place up and away
//   ToastIn / ToastOut    the same over a short distance (a toast's own height and a margin)
//   Pulse                 a heartbeat: scale 1 .. 1.08 .. 1, once a second, for ever
//   FadeIn / FadeOut      opacity 0 to 1 / 1 to 0 over 0.4 s
//   RowShake              a small sideways shake, for ever (press-and-hold rows)
//   Pop                   scale from 0.6 to 1 with a little overshoot
#include <string>
#include <unordered_map>

#include "platform/Vec.h"

namespace brontix {

class Animator;

struct AnimPose {
  Vec2 offset;      // design units
  float scale = 1;  // about the object's centre
  float alpha = 1;
};

class Animations {
 public:
  // The pose of a controller at t seconds after it started, for an object of that rectangle.
  static AnimPose PoseAt(const std::string& controller, double t, const Rect& rect, float canvasHeight);
  static bool Known(const std::string& controller);

  // The pose of an animator's object now (real seconds); remembers when each started.
  AnimPose Pose(const Animator& a, const Rect& rect, float canvasHeight, double now);
  // The pose now of an animator already running, at rest for one not yet seen; changes nothing.
  AnimPose PoseIfRunning(const Animator& a, const Rect& rect, float canvasHeight, double now) const;
  // Forgets animators not asked about since the previous call (once per drawn frame).
  void Sweep();

  // Calm motion: what slides or pops is at once where it ends, and nothing pulses or shakes;
  // fades stay (they move nothing).
  bool calm = false;

 private:
  AnimPose Calmed(const std::string& controller, double t, const Rect& rect, float canvasHeight) const;
  struct Running {
    std::string controller;
    double start = 0;
    bool seen = false;
  };
  std::unordered_map<const Animator*, Running> running_;
};

}  // namespace brontix
