#pragma once

#include <optional>
#include <string>

#include "server/GuessThrottle.h"
#include "server/Store.h"

namespace httplib {
struct Request;
}

namespace brontix::server {

// The one way a route finds the player it acts as: by secret code only, with
// every miss counted against the caller's address. Routes that name another
// player find them by public id only, so neither kind of id works in the
// other's place.
class PlayerAccess {
 public:
  PlayerAccess(Store& store, GuessThrottle& throttle) : store_(store), throttle_(throttle) {}

  // Throws TooManyGuesses while the caller's address is blocked.
  void CheckNotBlocked(const httplib::Request& r);
  // Counts a failed guess by the caller.
  void Failed(const httplib::Request& r);

  // The player whose secret code is in the field; a miss is counted and
  // nothing comes back.
  std::optional<Player> TryActing(const httplib::Request& r, const std::string& code);
  // As TryActing, but a miss is a BadInput.
  Player Acting(const httplib::Request& r, const std::string& code);
  // Another player, by public id; a miss is a BadInput.
  Player Named(const std::string& publicid);

 private:
  Store& store_;
  GuessThrottle& throttle_;
};

}  // namespace brontix::server
