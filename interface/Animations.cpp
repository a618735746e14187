/*
 * Works out an object's pose from its controller's name and the time since it started. Pose
 * records that start per animator, PoseIfRunning only reads it, and both pass through Calmed,
 * which may still the motion before PoseAt does the arithmetic. Sweep belongs after a frame's Pose
 * calls, since it drops the animators they didn't mark.
 */
#include "interface/Animations.h"

#include <algorithm>
#include <cmath>

#include "platform/Media.h"

namespace brontix {

namespace {

constexpr double kSlideSeconds = 0.45;
constexpr double kFadeSeconds = 0.4;
constexpr double kPi = 3.14159265358979;

// Fast start, soft landing.
double EaseOut(double x) {
  // The clamp holds the end pose once time runs out, which Calmed relies on. Halfway gives 0.875
  // here and 0.125 in EaseIn.
  x = std::clamp(x, 0.0, 1.0);
  return 1 - (1 - x) * (1 - x) * (1 - x);
}

double EaseIn(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * x;
}

}  // namespace

bool Animations::Known(const std::string& c) {
  return c == "SlideIn" || c == "SlideOut" || c == "ToastIn" || c == "ToastOut" || c == "Pulse" ||
         c == "FadeIn" || c == "FadeOut" || c == "RowShake" || c == "Pop";
}

AnimPose Animations::PoseAt(const std::string& c, double t, const Rect& rect, float canvasHeight) {
  AnimPose p;
  // Far enough up that the whole rectangle has left the canvas.
  const float away = canvasHeight - rect.y;
  // A toast 100 high travels 160.
  const float toastAway = rect.h + 60;
  if (c == "SlideIn") {
    p.offset.y = static_cast<float>(away * (1 - EaseOut(t / kSlideSeconds)));
  } else if (c == "SlideOut") {
    p.offset.y = static_cast<float>(away * EaseIn(t / kSlideSeconds));
  } else if (c == "ToastIn") {
    p.offset.y = static_cast<float>(toastAway * (1 - EaseOut(t / kSlideSeconds)));
  } else if (c == "ToastOut") {
    p.offset.y = static_cast<float>(toastAway * EaseIn(t / kSlideSeconds));
  } else if (c == "Pulse") {
    double phase = std::fmod(t, 1.0);
    // The squared sine is 0 at both ends of the second, so the wrap doesn't jump, and 1 at its
    // middle, giving 1.08.
    p.scale = static_cast<float>(1 + 0.08 * std::pow(std::sin(phase * kPi), 2));
  } else if (c == "FadeIn") {
    p.alpha = static_cast<float>(std::clamp(t / kFadeSeconds, 0.0, 1.0));
  } else if (c == "FadeOut") {
    p.alpha = static_cast<float>(1 - std::clamp(t / kFadeSeconds, 0.0, 1.0));
  } else if (c == "RowShake") {
    p.offset.x = static_cast<float>(12 * std::sin(t * 2 * kPi * 6));
  } else if (c == "Pop") {
    double x = std::clamp(t / 0.3, 0.0, 1.0);
    // Halfway the scale is 0.95; at x = 0.8 it is about 1.008, then it settles at 1.
    p.scale = static_cast<float>(0.6 + 0.4 * x + 0.15 * std::sin(x * kPi));
  }
  return p;
}

AnimPose Animations::Pose(const Animator& a, const Rect& rect, float canvasHeight, double now) {
  // Forgetting the animator here makes it start from zero when switched on again.
  if (!a.enabled || !Known(a.controller)) {
    running_.erase(&a);
    return {};
  }
  // An entry already present is left alone, so its start time survives from frame to frame.
  auto [it, fresh] = running_.try_emplace(&a, Running{a.controller, now, true});
  Running& r = it->second;
  if (!fresh && r.controller != a.controller) {
    r.controller = a.controller;
    r.start = now;
  }
  r.seen = true;
  return Calmed(a.controller, now - r.start, rect, canvasHeight);
}

AnimPose Animations::PoseIfRunning(const Animator& a, const Rect& rect, float canvasHeight,
                                   double now) const {
  auto it = running_.find(&a);
  // A changed controller rests until Pose restarts its clock.
  if (!a.enabled || it == running_.end() || it->second.controller != a.controller) return {};
  return Calmed(a.controller, now - it->second.start, rect, canvasHeight);
}

AnimPose Animations::Calmed(const std::string& c, double t, const Rect& rect, float canvasHeight) const {
  if (!calm || c == "FadeIn" || c == "FadeOut") return PoseAt(c, t, rect, canvasHeight);
  if (c == "Pulse" || c == "RowShake") return {};
  // A thousand seconds is far past every duration, so this is the end pose: SlideIn in place,
  // SlideOut fully away.
  return PoseAt(c, 1e3, rect, canvasHeight);
}

void Animations::Sweep() {
  // Erasing must come before the marks are cleared, or every entry would go.
  std::erase_if(running_, [](auto& kv) { return !kv.second.seen; });
  for (auto& kv : running_) kv.second.seen = false;
}

}  // namespace brontix
