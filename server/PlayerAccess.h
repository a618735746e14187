#pragma once

#include <optional>
#include <string>

#include "server/HttpRequest.h"
#include "server/GuessLimits.h"
#include "server/Store.h"

namespace brontix::server {

// The one way a route finds the player it acts as: by secret code only, with
// every miss counted against the caller's address. Routes that name another
// player find them by public id only, so neither kind of id works in the
// other's place.
class PlayerAccess {
 public:
  PlayerAccess(Store& store, GuessLimits& limits) : store_(store), limits_(limits) {}

  // Throws TooManyGuesses while the caller's address is blocked.
  void CheckNotBlocked(const HttpRequest& r);
  // Counts a failed guess by the caller; throws TooManyGuesses once the server-wide budget is spent.
  void Failed(const HttpRequest& r);

  // The player whose secret code is in the field; a miss is counted and
  // nothing comes back.
  std::optional<Player> TryActing(const HttpRequest& r, const std::string& code);
  // As TryActing, but a miss is a BadInput.
  Player Acting(const HttpRequest& r, const std::string& code);
  // Another player, by public id; a miss is a BadInput.
  Player Named(const std::string& publicid);

 private:
  Store& store_;
  GuessLimits& limits_;
};

}  // namespace brontix::server
