/*
 * Keeps one fixed window per address, opened by its first failure and not moved by later ones.
 * Blocked counts nothing, so the caller must report each wrong code through Failed. One mutex
 * guards the table, and the clock is read while it is held, so a clock passed in must not call
 * back into the throttle.
 */
#include "server/GuessThrottle.h"

#include <algorithm>
#include <chrono>

namespace brontix::server {
namespace {

// Setting the wall clock does not move the steady clock, so windows keep their length.
std::int64_t SteadySeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Room for at least one address is forced, because MakeRoom needs an entry to erase.
GuessThrottle::GuessThrottle(int limit, std::function<std::int64_t()> clock, size_t maxAddresses)
    : limit_(limit), clock_(clock ? std::move(clock) : &SteadySeconds), maxAddresses_(std::max<size_t>(1, maxAddresses)) {}

bool GuessThrottle::Blocked(const std::string& address) {
  if (limit_ <= 0) return false;
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(address);
  if (it == windows_.end()) return false;
  if (clock_() - it->second.start >= kWindowSeconds) {
    windows_.erase(it);
    return false;
  }
  // With a limit of 5 and a window opened at second 100, the fifth failure blocks the address
  // until second 160.
  return it->second.failures >= limit_;
}

void GuessThrottle::Failed(const std::string& address) {
  if (limit_ <= 0) return;
  std::lock_guard lock(mutex_);
  const std::int64_t now = clock_();
  auto it = windows_.find(address);
  if (it != windows_.end() && now - it->second.start < kWindowSeconds) {
    ++it->second.failures;
    return;
  }
  // A known address whose window has ended is overwritten in place, so only a new one needs room.
  if (it == windows_.end() && windows_.size() >= maxAddresses_) MakeRoom(now);
  windows_[address] = Window{now, 1};
}

size_t GuessThrottle::Tracked() {
  std::lock_guard lock(mutex_);
  return windows_.size();
}

// Runs with the mutex already held by Failed, so it must not lock it again.
void GuessThrottle::MakeRoom(std::int64_t now) {
  std::erase_if(windows_, [now](const auto& e) { return now - e.second.start >= kWindowSeconds; });
  if (windows_.size() < maxAddresses_) return;
  // Still full of live windows: the oldest goes, which frees that address early
  // but keeps every newer one counted.
  auto oldest = std::min_element(windows_.begin(), windows_.end(),
                                 [](const auto& a, const auto& b) { return a.second.start < b.second.start; });
  windows_.erase(oldest);
}

}  // namespace brontix::server
