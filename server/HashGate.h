#pragma once

#include <chrono>
#include <semaphore>

namespace brontix::server {

// Lets only a few password hashes run at once: each takes tens of megabytes and most of a
// core, so a crowd of sign-ins must queue rather than take the server's memory.
class HashGate {
 public:
  static constexpr int kAtOnce = 2;
  // How long a sign-in waits its turn, counted from when its request arrived.
  static constexpr std::chrono::seconds kWait{10};

  // A turn, held until it goes out of scope; false when none came before the deadline.
  class Turn {
   public:
    Turn(HashGate& gate, std::chrono::steady_clock::time_point deadline)
        : gate_(gate), held_(gate.free_.try_acquire_until(deadline)) {}
    ~Turn() {
      if (held_) gate_.free_.release();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    explicit operator bool() const { return held_; }

   private:
    HashGate& gate_;
    bool held_;
  };

 private:
  std::counting_semaphore<kAtOnce> free_{kAtOnce};
};

}  // namespace brontix::server
