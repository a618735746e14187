#include "server/ResultRate.h"

#include <chrono>

namespace brontix::server {
namespace {

std::int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ResultRate::ResultRate(int limit, std::int64_t windowSeconds, Clock clock)
    : limit_(limit), windowSeconds_(windowSeconds), clock_(clock ? std::move(clock) : &SteadySeconds) {}

std::int64_t ResultRate::Count(const std::string& key) {
  std::lock_guard lock(mutex_);
  const std::int64_t now = clock_();
  auto it = windows_.find(key);
  if (it == windows_.end() || now - it->second.start >= windowSeconds_) {
    // Players are known ones (the code was checked first), so the table only fills from a
    // crowd: expired windows make room, and past the cap the key counts afresh.
    if (it == windows_.end() && windows_.size() >= kMaxKeys) Sweep(now);
    windows_[key] = Window{now, 1};
    return 0;
  }
  if (it->second.count >= limit_) return it->second.start + windowSeconds_ - now;
  ++it->second.count;
  return 0;
}

void ResultRate::Sweep(std::int64_t now) {
  std::erase_if(windows_, [&](const auto& e) { return now - e.second.start >= windowSeconds_; });
}

}  // namespace brontix::server
