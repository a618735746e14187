#pragma once

#include <stdexcept>
#include <string>

namespace brontix::server {

// The database could not take a write in time (another process holds its lock);
// answered with 503 so the client may try again, with nothing half written.
class StoreBusy : public std::runtime_error {
 public:
  explicit StoreBusy(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace brontix::server
