#include "server/WindowCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace brontix::server {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowCounter::WindowCounter(Rule rule, Clock clock)
    : rule_(std::move(rule)), clock_(clock ? std::move(clock) : &SteadySeconds) {}

WindowCounter::WindowCounter(int limit, std::int64_t windowSeconds, Clock clock, std::size_t maxKeys)
    : WindowCounter(Rule{limit, windowSeconds, maxKeys, {}}, std::move(clock)) {}

std::int64_t WindowCounter::Wait(const Window& w, double now) const {
  double wait = std::max(0.0, w.pausedUntil - now);
  if (rule_.limit > 0 && w.count >= rule_.limit && now - w.start < rule_.windowSeconds)
    wait = std::max(wait, w.start + static_cast<double>(rule_.windowSeconds) - now);
  return static_cast<std::int64_t>(std::ceil(wait));
}

void WindowCounter::Sweep(double now) {
  if (now < firstEnd_) return;
  double first = std::numeric_limits<double>::infinity();
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (!Live(it->second, now)) {
      it = windows_.erase(it);
      continue;
    }
    first = std::min(first, std::max(it->second.start + static_cast<double>(rule_.windowSeconds), it->second.pausedUntil));
    ++it;
  }
  firstEnd_ = first;
}

WindowCounter::Window* WindowCounter::Find(const std::string& key, double now, bool make) {
  auto it = windows_.find(key);
  if (it != windows_.end()) {
    if (Live(it->second, now)) return &it->second;
    if (!make) return nullptr;
    it->second = Window{now, 0, 0};
    return &it->second;
  }
  if (windows_.size() >= rule_.maxKeys) Sweep(now);
  if (windows_.size() < rule_.maxKeys) {
    if (!make) return nullptr;
    firstEnd_ = std::min(firstEnd_, now + static_cast<double>(rule_.windowSeconds));
    return &windows_.emplace(key, Window{now, 0, 0}).first->second;
  }
  if (!Live(overflow_, now)) {
    if (!make) return nullptr;
    overflow_ = Window{now, 0, 0};
  }
  return &overflow_;
}

std::int64_t WindowCounter::RetryAfter(const std::string& key) {
  if (!On()) return 0;
  std::lock_guard lock(mutex_);
  const double now = clock_();
  const Window* w = Find(key, now, false);
  return w ? Wait(*w, now) : 0;
}

void WindowCounter::Add(Window& w, double now) {
  ++w.count;
  if (rule_.pause) w.pausedUntil = std::max(w.pausedUntil, now + static_cast<double>(rule_.pause(w.count)));
}

int WindowCounter::Count(const std::string& key) {
  if (!On()) return 0;
  std::lock_guard lock(mutex_);
  const double now = clock_();
  Window* w = Find(key, now, true);
  Add(*w, now);
  return w->count;
}

std::int64_t WindowCounter::Try(const std::string& key) {
  if (!On()) return 0;
  std::lock_guard lock(mutex_);
  const double now = clock_();
  Window* w = Find(key, now, true);
  if (const std::int64_t wait = Wait(*w, now); wait > 0) return wait;
  Add(*w, now);
  return 0;
}

void WindowCounter::Renew(const std::string& key) {
  if (!rule_.pause) return;
  std::lock_guard lock(mutex_);
  const double now = clock_();
  if (Window* w = Find(key, now, false); w && w->count > 0)
    w->pausedUntil = std::max(w->pausedUntil, now + static_cast<double>(rule_.pause(w->count)));
}

int WindowCounter::Events(const std::string& key) {
  if (!On()) return 0;
  std::lock_guard lock(mutex_);
  const Window* w = Find(key, clock_(), false);
  return w ? w->count : 0;
}

void WindowCounter::Forget(const std::string& key) {
  std::lock_guard lock(mutex_);
  windows_.erase(key);
}

std::size_t WindowCounter::Tracked() {
  std::lock_guard lock(mutex_);
  return windows_.size();
}

}  // namespace brontix::server
