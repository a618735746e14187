/*
 * Asks the throttle before each lookup by secret code, so a blocked address gets TooManyGuesses
 * even for a right code, and counts a miss afterwards.
 */
#include "server/PlayerAccess.h"

#include "server/BadInput.h"

namespace brontix::server {

void PlayerAccess::CheckNotBlocked(const HttpRequest& r) {
  if (throttle_.Blocked(r.remoteAddress)) throw TooManyGuesses();
}

void PlayerAccess::Failed(const HttpRequest& r) { throttle_.Failed(r.remoteAddress); }

std::optional<Player> PlayerAccess::TryActing(const HttpRequest& r, const std::string& code) {
  CheckNotBlocked(r);
  auto p = store_.FindPlayer(code);
  if (!p) Failed(r);
  return p;
}

Player PlayerAccess::Acting(const HttpRequest& r, const std::string& code) {
  auto p = TryActing(r, code);
  // The code is not echoed: a reply or log line never carries one.
  if (!p) throw BadInput("unknown player");
  return *p;
}

// A miss here is not counted in the throttle, as it was no try at a secret code.
Player PlayerAccess::Named(const std::string& publicid) {
  auto p = store_.FindPlayerByPublicId(publicid);
  if (!p) throw BadInput("unknown player");
  return *p;
}

}  // namespace brontix::server
