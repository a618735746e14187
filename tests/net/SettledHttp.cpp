#include "tests/net/SettledHttp.h"

#include <chrono>
#include <thread>

namespace brontix::test {

void SettledHttp::Poll() {
  // Bounded, so a server that stopped answering fails the test instead of hanging it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  client.Poll();
  while (client.InFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    client.Poll();
  }
}

}  // namespace brontix::test
