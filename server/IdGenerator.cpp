/*
 * Draws kernel random bytes, turns those below 234 into letters by their remainder, and draws a
 * whole new id when the result is the reserved one.
 */
#include "server/IdGenerator.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace brontix::server {

std::string IdGenerator::Next() {
  for (;;) {
    std::string id;
    while (static_cast<int>(id.size()) < kLength) {
      unsigned char buf[32];
      const ssize_t n = getrandom(buf, sizeof buf, 0);
      if (n < 0) {
        // A signal interrupted the call before it gave any bytes, so it is repeated.
        if (errno == EINTR) continue;
        throw std::runtime_error("getrandom failed");
      }
      for (ssize_t i = 0; i < n && static_cast<int>(id.size()) < kLength; ++i) {
        // 234 = 9 * 26: dropping the bytes above it keeps every letter equally likely.
        if (buf[i] < 234) id.push_back(static_cast<char>('A' + buf[i] % 26));
      }
    }
    if (id != kOfficialCreatorId) return id;
  }
}

}  // namespace brontix::server
