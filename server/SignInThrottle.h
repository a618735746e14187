#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brontix::server {

// Counts failed sign-ins per key (an e-mail, a client address) within a window; past the
// limit the key is refused until its window is over. Bounded: when full, the oldest
// windows go first.
class SignInThrottle {
 public:
  SignInThrottle(int limit, std::int64_t windowSeconds, std::size_t maxKeys = 10000)
      : limit_(limit), window_(windowSeconds), maxKeys_(maxKeys) {}

  // Seconds until the key may try again; 0 when it may now.
  std::int64_t RetryAfter(const std::string& key, std::int64_t now);
  void Failed(const std::string& key, std::int64_t now);
  void Succeeded(const std::string& key);

 private:
  struct Window {
    std::int64_t start = 0;
    int failures = 0;
  };
  int limit_;
  std::int64_t window_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace brontix::server
