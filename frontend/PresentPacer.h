#pragma once
// How often the window is drawn and presented while the game steps 60 times a second. A frame
// that changed under 1/100 of the window (a bar creeping by a pixel, a caret) lets the next
// present wait a step, so such changes show about 30 times a second; what the skipped step
// changed is drawn with the next present, as the window is compared with what it last showed.
// Input, or a larger change, brings back a present every step. Quiet (nothing new for a
// while), the window is drawn every few steps only.
namespace brontix {

class PresentPacer {
 public:
  // Steps from one drawing to the next.
  int Every(bool quiet) const { return quiet ? kQuietEvery : small_ ? kSmallEvery : 1; }
  // `steps` more steps passed: whether the window is drawn now.
  bool Due(int steps, bool quiet) { return (skipped_ += steps) >= Every(quiet); }
  // Steps since the last drawing.
  int skipped() const { return skipped_; }
  // The window was drawn; `area` pixels of its `window` changed (0: it already showed it all).
  void Drew(long long area, long long window) {
    skipped_ = 0;
    if (area > 0) small_ = area * 100 < window;
  }
  // A key, tap, pointer or any window event came: the next step presents.
  void Input() { small_ = false; }

 private:
  static constexpr int kQuietEvery = 3, kSmallEvery = 2;
  bool small_ = false;
  int skipped_ = 0;
};

}  // namespace brontix
