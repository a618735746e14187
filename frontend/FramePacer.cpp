#include "frontend/FramePacer.h"

#include <chrono>
#include <thread>

namespace brontix {

int FramePacer::Due(double now, int most) {
  int n = 0;
  while (now >= next_ && n < most) {
    next_ += period_;
    ++n;
  }
  if (now >= next_) next_ = now + period_;  // too far behind: the missed frames are dropped
  return n;
}

void FramePacer::SleepToNext(double now) const {
  if (next_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(next_ - now));
}

}  // namespace brontix
