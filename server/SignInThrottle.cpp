/*
 * Keeps one fixed window per key: the first failure opens it, later failures raise its count
 * without extending it, and a success erases it. Each method locks the same mutex.
 */
#include "server/SignInThrottle.h"

#include <algorithm>

namespace brontix::server {

std::int64_t SignInThrottle::RetryAfter(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(key);
  if (it == windows_.end()) return 0;
  if (now - it->second.start >= window_) {
    windows_.erase(it);
    return 0;
  }
  // With a window of 900 started at 100, a key at its limit that asks at 400 waits 900 - 300 =
  // 600.
  return it->second.failures >= limit_ ? window_ - (now - it->second.start) : 0;
}

void SignInThrottle::Failed(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(key);
  if (it != windows_.end() && now - it->second.start >= window_) {
    windows_.erase(it);
    it = windows_.end();
  }
  if (it == windows_.end()) {
    if (windows_.size() >= maxKeys_) {
      for (auto w = windows_.begin(); w != windows_.end();)
        w = now - w->second.start >= window_ ? windows_.erase(w) : std::next(w);
      // The oldest running window is dropped only when clearing the expired ones made no room.
      if (windows_.size() >= maxKeys_) {
        auto oldest = std::min_element(windows_.begin(), windows_.end(),
                                       [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
        windows_.erase(oldest);
      }
    }
    it = windows_.emplace(key, Window{now, 0}).first;
  }
  ++it->second.failures;
}

void SignInThrottle::Succeeded(const std::string& key) {
  std::lock_guard lock(mutex_);
  windows_.erase(key);
}

}  // namespace brontix::server
