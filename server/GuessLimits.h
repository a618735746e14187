#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "server/WindowCounter.h"

namespace brontix::server {

// Wrong secret codes, class join codes and device ids, counted per client address (see
// AddressKey) and all together against one server-wide budget a minute, so that neither one
// address nor many can guess fast. Once the budget is spent every further miss is refused, and
// so is any look-up from an address that has already missed this minute.
class GuessLimits {
 public:
  static constexpr std::int64_t kWindowSeconds = 60;

  // 0 turns either limit off.
  GuessLimits(int perAddress, int total, WindowCounter::Clock clock = {},
              std::size_t maxAddresses = WindowCounter::kMaxKeys);

  // Seconds until the address may look up again; 0 when it may now.
  std::int64_t RetryAfter(const std::string& address);
  // Counts a miss; true when the server-wide budget was already spent (answer it with 429).
  bool Missed(const std::string& address);

  // For the metrics: misses counted, and look-ups or misses refused.
  std::uint64_t Misses() const { return misses_; }
  std::uint64_t Refused() const { return refused_; }

 private:
  bool TotalSpent();

  WindowCounter perAddress_;
  WindowCounter total_;
  std::atomic<std::uint64_t> misses_{0};
  std::atomic<std::uint64_t> refused_{0};
  std::atomic<double> loggedAt_{-static_cast<double>(kWindowSeconds)};
};

}  // namespace brontix::server
