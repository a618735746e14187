/*
 * Keeps two counts of misses over the same window, one by address key and one for the whole server
 * under the single key "". RetryAfter is the question before a look-up, and Missed the report
 * after a failed one.
 */
#include "server/GuessLimits.h"

#include <algorithm>
#include <iostream>

#include "server/AddressKey.h"

namespace brontix::server {

GuessLimits::GuessLimits(int perAddress, int total, WindowCounter::Clock clock, std::size_t maxAddresses)
    : perAddress_(perAddress, kWindowSeconds, clock, maxAddresses), total_(total, kWindowSeconds, clock, 1) {}

bool GuessLimits::TotalSpent() { return total_.Blocked(""); }

std::int64_t GuessLimits::RetryAfter(const std::string& address) {
  const std::string key = AddressKey::Of(address);
  std::int64_t wait = perAddress_.RetryAfter(key);
  // A spent budget holds up an address that has itself missed. With the per-address limit off it
  // holds up everyone.
  if (TotalSpent() && (perAddress_.Events(key) > 0 || !perAddress_.On())) wait = std::max(wait, total_.RetryAfter(""));
  if (wait > 0) ++refused_;
  return wait;
}

bool GuessLimits::Missed(const std::string& address) {
  perAddress_.Count(AddressKey::Of(address));
  ++misses_;
  if (!total_.On()) return false;
  // Read before this miss is counted, so the result tells whether earlier misses had spent the
  // budget.
  const bool spent = TotalSpent();
  total_.Count("");
  if (!spent) return false;
  ++refused_;
  // Once a minute at most, and with no address or code in it: the log is not a list of targets.
  const double now = total_.Now();
  // When several threads get here together, the exchange lets one of them log.
  double last = loggedAt_.load();
  if (now - last >= kWindowSeconds && loggedAt_.compare_exchange_strong(last, now))
    std::cerr << "brontix-server: the server-wide limit of wrong codes a minute is spent; every further wrong "
                 "code is refused until the minute is over"
              << std::endl;
  return true;
}

}  // namespace brontix::server
