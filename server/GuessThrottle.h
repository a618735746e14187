#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brontix::server {

// Counts failed look-ups of secret codes per client address in windows of a
// minute. Past the limit the address is blocked until its window ends.
// The table holds at most a fixed number of addresses, so a flood of addresses
// cannot grow it without end.
class GuessThrottle {
 public:
  static constexpr std::int64_t kWindowSeconds = 60;
  static constexpr size_t kMaxAddresses = 50000;

  // A limit of 0 turns the throttle off. The clock gives seconds.
  explicit GuessThrottle(int limit, std::function<std::int64_t()> clock = {}, size_t maxAddresses = kMaxAddresses);

  bool Blocked(const std::string& address);
  void Failed(const std::string& address);
  size_t Tracked();

 private:
  struct Window {
    std::int64_t start = 0;
    int failures = 0;
  };
  void MakeRoom(std::int64_t now);

  const int limit_;
  const std::function<std::int64_t()> clock_;
  const size_t maxAddresses_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace brontix::server
