/*
 * Turns a secret code or a public id into a player from the store, asking the guess limits before
 * a code is looked up and telling them after a miss.
 */
#include "server/PlayerAccess.h"

#include "server/BadInput.h"

namespace brontix::server {

void PlayerAccess::CheckNotBlocked(const HttpRequest& r) {
  if (const auto wait = limits_.RetryAfter(r.remoteAddress); wait > 0) throw TooManyGuesses(wait);
}

void PlayerAccess::Failed(const HttpRequest& r) {
  if (limits_.Missed(r.remoteAddress)) throw TooManyGuesses(GuessLimits::kWindowSeconds);
}

std::optional<Player> PlayerAccess::TryActing(const HttpRequest& r, const std::string& code) {
  // Comes before the lookup, so a blocked address is refused even with a right code and learns
  // nothing from the answer.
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

Player PlayerAccess::Named(const std::string& publicid) {
  auto p = store_.FindPlayerByPublicId(publicid);
  if (!p) throw BadInput("unknown player");
  return *p;
}

}  // namespace brontix::server
