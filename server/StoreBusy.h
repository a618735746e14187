#pragma once

#include <stdexcept>
#include <string>

namespace brontix::server {

// The database could not take a write in time (another process holds its lock);
// answered with 503 so the client may try again, with nothing half written.
class StoreBusy : public std::runtime_error {
 public:
  explicit StoreBusy(const std::string& message, int retryAfter = 1)
      : std::runtime_error(message), retryAfter(retryAfter) {}
  int retryAfter;  // seconds, for the reply's Retry-After
};

// The disk the database lives on is full: nothing was written, and a later try may work
// once an operator has made room.
class StoreFull : public StoreBusy {
 public:
  explicit StoreFull(const std::string& message) : StoreBusy(message, 60) {}
};

}  // namespace brontix::server
