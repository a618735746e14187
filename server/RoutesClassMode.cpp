// Class-only mode for schools: a child sees only the children who share a class with them.
#include <algorithm>

#include "platform/Catalogue.h"
#include "server/FormReader.h"
#include "server/Replies.h"
#include "server/Routes.h"

namespace brontix::server {
namespace {

// English in the reply; the game shows it in the child's language.
constexpr const char* kJoinYourClass = N_("Join your class to see your friends");

}  // namespace

// A missing or empty "me" gives no viewer instead of an error; ClassBoard and ClassLevels then
// work with an empty circle and answer with the hint to join a class.
std::optional<Player> Routes::Viewer(const HttpRequest& r) {
  if (!r.HasParam("me") || r.Param("me").empty()) return std::nullopt;
  return access_.TryActing(r, r.Param("me"));
}

// The set starts with the player's own id, so a size of 1 means no classmates. A child met in two
// shared classes appears once. Without a class store the result is the player alone.
std::set<std::string> Routes::Classmates(const std::string& id) {
  std::set<std::string> out{id};
  if (!classes_) return out;
  for (const auto& c : classes_->ClassesJoinedBy(id))
    for (const auto& m : classes_->Members(c.id)) out.insert(m.playerId);
  return out;
}

// Classmates, and the players one follows or is followed by: follows outside a class are
// made only with a friend code, swapped in person.
bool Routes::Sees(const Player& viewer, const Player& other) {
  // Also true for the viewer's own profile, since Classmates includes the viewer. It compares
  // internal ids, while the follow lists below are matched on the public id.
  if (Classmates(viewer.id).count(other.id)) return true;
  const auto following = store_.FollowingIds(viewer.id);
  const auto followers = store_.FollowerIds(viewer.id);
  return std::find(following.begin(), following.end(), other.publicid) != following.end() ||
         std::find(followers.begin(), followers.end(), other.publicid) != followers.end();
}

std::string Routes::ClassBoard(const HttpRequest& r) {
  const auto viewer = Viewer(r);
  const auto circle = viewer ? Classmates(viewer->id) : std::set<std::string>{};
  std::vector<LeaderRow> rows;
  for (const auto& id : circle) {
    const auto p = store_.FindPlayer(id);
    if (!p) continue;
    rows.push_back({p->publicid, p->look.name, p->score, p->look.countrycode, p->rpglevel,
                    static_cast<int>(store_.FollowerIds(id).size()), static_cast<int>(store_.FollowingIds(id).size())});
  }
  // Equal scores fall back to the public id, smaller first, so the order does not vary between
  // requests. Sorting comes before the cut, or high scorers could be dropped.
  std::sort(rows.begin(), rows.end(),
            [](const LeaderRow& a, const LeaderRow& b) { return a.score != b.score ? a.score > b.score : a.id < b.id; });
  if (rows.size() > static_cast<size_t>(kLeaderboardSize)) rows.resize(kLeaderboardSize);
  return Replies::Leaderboard(rows, circle.size() <= 1 ? kJoinYourClass : "");
}

std::string Routes::ClassLevels(const HttpRequest& r, LevelOrder order, std::int64_t page) {
  const auto viewer = Viewer(r);
  const auto circle = viewer ? Classmates(viewer->id) : std::set<std::string>{};
  std::vector<LevelData> all;
  for (const auto& id : circle)
    for (auto& l : store_.LevelsBy(id)) all.push_back(std::move(l));
  // Hidden levels go before sorting and paging, so they leave no gaps in a page.
  all = Shown(std::move(all));
  const auto key = [order](const LevelData& l) -> std::int64_t {
    return order == LevelOrder::PlayCount ? l.playcount : order == LevelOrder::LikesCount ? l.likescount : l.timestamp;
  };
  std::stable_sort(all.begin(), all.end(), [&](const LevelData& a, const LevelData& b) {
    return key(a) != key(b) ? key(a) > key(b) : a.levelid > b.levelid;
  });
  std::vector<LevelData> out;
  // Pages count from 0. With 45 levels and a page size of 20, page 2 starts at 40 and holds 5;
  // page 3 would start at 60, is held to 45 and comes out empty.
  const auto from = static_cast<size_t>(std::min<std::int64_t>(page * kPageSize, static_cast<std::int64_t>(all.size())));
  for (size_t i = from; i < all.size() && out.size() < static_cast<size_t>(kPageSize); ++i) out.push_back(all[i]);
  if (viewer) ShowOwnLikes(*viewer, out);
  return Replies::Levels(out, circle.size() <= 1 ? kJoinYourClass : "");
}

}  // namespace brontix::server
