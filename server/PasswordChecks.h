#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "server/HashGate.h"
#include "server/WindowCounter.h"

namespace brontix::server {

// Teachers' password checks against a stranger: every sign-in is counted before its check, a
// wrong password pauses that e-mail from that address only (1, 2, 4 ... 300 s after the first
// slip), an e-mail with no account costs what a real one does, and only a few hashes run at once.
class PasswordChecks {
 public:
  using Arrival = std::chrono::steady_clock::time_point;
  enum class Outcome { Right, Wrong, Wait, Busy };
  struct Result {
    Outcome outcome;
    std::int64_t wait = 0;  // with Wait: seconds until the next try
  };

  PasswordChecks();

  // hash is the account's, or null when the e-mail has none.
  Result SignIn(const std::string& email, const std::string& address, const std::string* hash,
                const std::string& password, Arrival received);
  // A signed-in teacher's current password, before it changes.
  Result Check(const std::string& hash, const std::string& password, Arrival received);
  // The new password's hash; empty when no turn came in time.
  std::string Hash(const std::string& password, Arrival received);

  // Password hashes checked so far, and the work they cost (memory in KiB times passes, as each
  // hash names): an operator sees the sign-in load, and a known and an unknown e-mail cost alike.
  std::uint64_t Checked() const { return checked_.load(); }
  std::uint64_t CheckWork() const { return work_.load(); }

 private:
  std::atomic<std::uint64_t> checked_{0}, work_{0};
  WindowCounter addressTries_{100, 15 * 60};
  WindowCounter pairTries_;
  HashGate hashes_;
};

}  // namespace brontix::server
