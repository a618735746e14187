#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace brontix::server {

// More results of one kind from a player than a child can play: answered with HTTP 429.
class TooManyResults : public std::runtime_error {
 public:
  explicit TooManyResults(std::int64_t retryAfter)
      : std::runtime_error("too many results in a short time: wait and send again"), retryAfter_(retryAfter) {}
  std::int64_t RetryAfter() const { return retryAfter_; }

 private:
  std::int64_t retryAfter_;
};

// Counts events per key in windows of fixed length; past the limit a key waits for its
// window to end. Held in memory: a restart only forgives one window.
class ResultRate {
 public:
  using Clock = std::function<std::int64_t()>;  // seconds
  static constexpr std::size_t kMaxKeys = 50000;

  ResultRate(int limit, std::int64_t windowSeconds, Clock clock = {});

  // Counts one event unless the key is at its limit; the wait when it is.
  std::int64_t Count(const std::string& key);

 private:
  struct Window {
    std::int64_t start = 0;
    int count = 0;
  };
  void Sweep(std::int64_t now);

  const int limit_;
  const std::int64_t windowSeconds_;
  const Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace brontix::server
