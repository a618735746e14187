#pragma once
// The fixed 60 Hz step driven from real time: how many frames are due, and a sleep to the next
// deadline (never a busy wait). After a stall it catches up a few frames at most and then lets
// the game run late rather than racing.
namespace brontix {

class FramePacer {
 public:
  FramePacer(double period, double now) : period_(period), next_(now) {}

  // Frames due at `now` (0 .. most); each one counted moves the deadline on by a period.
  int Due(double now, int most);
  // Sleeps until the next frame is due, if it is not yet.
  void SleepToNext(double now) const;
  double next() const { return next_; }

 private:
  double period_;
  double next_;
};

}  // namespace brontix
