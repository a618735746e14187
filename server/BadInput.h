#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brontix::server {

// A request the server refuses with HTTP 400; what() is the short plain reply.
// Messages are lower-case sentences, so none can be mistaken for a reply word.
class BadInput : public std::runtime_error {
 public:
  explicit BadInput(const std::string& message) : std::runtime_error(message) {}
};

// Too many wrong codes from one address, or from all together: answered with HTTP 429.
class TooManyGuesses : public std::runtime_error {
 public:
  explicit TooManyGuesses(std::int64_t retryAfter = 60)
      : std::runtime_error("too many wrong codes: wait a minute and try again"), retryAfter(retryAfter) {}
  std::int64_t retryAfter;
};

}  // namespace brontix::server
