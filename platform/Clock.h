#pragma once
// The deterministic frame stepper: one Step() is one frame of 1/60 s of real time.
#include <cstdint>

namespace brontix {

class Clock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Advances one frame: the game clock moves by a frame times the time scale.
  void Step() {
    ++frame_;
    realTime_ += kFrameSeconds;
    time_ += kFrameSeconds * timeScale_;
  }
  uint64_t frame() const { return frame_; }
  // Game clock in seconds since start (scaled).
  double time() const { return time_; }
  // Unscaled seconds since start.
  double realTime() const { return realTime_; }
  // Game seconds of the current frame.
  double deltaTime() const { return kFrameSeconds * timeScale_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  uint64_t frame_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
};

}  // namespace brontix
