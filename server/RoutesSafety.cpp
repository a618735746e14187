// The routes that let a child remove, block and report other players.
#include <chrono>

#include "core/ReportReasons.h"
#include "server/BadInput.h"
#include "server/FormReader.h"
#include "server/Replies.h"
#include "server/Routes.h"

namespace brontix::server {
namespace {

constexpr const char* kOk = "OK";

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Takes the list by value so a caller can move it in, as ClassLevels does. The hidden set is read
// once per call, and the remaining levels keep their order.
std::vector<LevelData> Routes::Shown(std::vector<LevelData> levels) {
  const auto hidden = safety_.HiddenLevels();
  if (!hidden.empty()) std::erase_if(levels, [&](const LevelData& l) { return hidden.count(l.levelid) > 0; });
  return levels;
}

std::string Routes::RemoveFollower(const HttpRequest& r) {
  FormReader f(r);
  const std::string followerid = f.NonEmptyText("followerid");
  const Player me = Me(r);
  const Player follower = access_.Named(followerid);
  if (follower.id == me.id) throw BadInput("a player cannot follow themself");
  // The follower comes first: this removes their follow of the caller and leaves the caller's own
  // follow of them in place.
  store_.Unfollow(follower.id, me.id);
  return kOk;
}

std::string Routes::Block(const HttpRequest& r) {
  FormReader f(r);
  const std::string playerid = f.NonEmptyText("playerid");
  const Player me = Me(r);
  const Player other = access_.Named(playerid);
  if (other.id == me.id) throw BadInput("a player cannot block themself");
  // Both ids are internal ones taken from looked-up players, not the id sent in the form. The
  // block is stored before the two follows are removed.
  safety_.Block(me.id, other.id, Now());
  // Blocked after the follows went, so no follow can slip in between and stay.
  store_.Unfollow(other.id, me.id);
  store_.Unfollow(me.id, other.id);
  return kOk;
}

std::string Routes::Unblock(const HttpRequest& r) {
  FormReader f(r);
  const std::string playerid = f.NonEmptyText("playerid");
  const Player me = Me(r);
  // Unblock's result is dropped, so lifting a block that does not exist also answers OK.
  safety_.Unblock(me.id, access_.Named(playerid).id);
  return kOk;
}

std::string Routes::Blocked(const HttpRequest& r) {
  const Player me = Me(r);
  std::vector<Player> players;
  // Players whose record is no longer found are left out; the rest keep the store's order, oldest
  // block first.
  for (const auto& id : safety_.BlockedBy(me.id))
    if (auto p = store_.FindPlayer(id)) players.push_back(std::move(*p));
  return Replies::Blocked(players);
}

std::string Routes::ReportRoute(const HttpRequest& r) {
  FormReader f(r);
  const std::string kind = f.NonEmptyText("kind");
  const std::string target = f.NonEmptyText("target");
  const std::string reason = f.NonEmptyText("reason");
  if (!ReportReasons::Known(reason)) throw BadInput("unknown reason in field 'reason'");
  const Player me = Me(r);
  ReportIn in;
  in.reporter = me.id;
  in.target = target;
  in.reason = reason;
  in.at = Now();
  // The text kept with the report is copied from the store now, not taken from the request, so a
  // later rename does not change what was reported.
  if (kind == "name") {
    in.kind = ReportKind::Name;
    const Player p = access_.Named(target);
    if (p.id == me.id) throw BadInput("a player cannot report themself");
    in.shown = p.look.name;
  } else if (kind == "level") {
    in.kind = ReportKind::Level;
    const auto l = store_.FindLevel(target);
    if (!l) throw BadInput("unknown level '" + target + "'");
    // A level named "Tens" with the description "Easy" is kept as "Tens: Easy"; without a
    // description it is just "Tens".
    in.shown = l->levelname + (l->leveldescription.empty() ? "" : ": " + l->leveldescription);
  } else {
    throw BadInput("kind must be name or level in field 'kind'");
  }
  moderation_.Report(in);
  return kOk;
}

}  // namespace brontix::server
