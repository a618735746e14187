/*
 * Keeps the follow links between players and answers the lists built on them: ids, leaderboard
 * rows and news. Changes run in one `Write` unit and lists in one `Read` unit of the database. A
 * link is a (follower, followee) pair, so the same query serves both directions once the two
 * column names are swapped.
 */
#include <ctime>

#include "server/SqlStore.h"
#include "server/StoreRows.h"

namespace brontix::server {

FollowResult SqlStore::ChangeFollow(const std::string& id, const std::string& friendid, const char* sql) {
  // Refused before a write unit is opened, so following oneself costs no lock.
  if (id == friendid) return FollowResult::Self;
  return db_->Write([&](SqlSession& s) {
    // The lock on id's row comes first, then the check on the friend, and `sql` runs in the same
    // unit. Both statements passed in take the follower first and the followee second.
    if (!StoreRows::LockPlayer(s, id) || !StoreRows::PlayerExists(s, friendid)) return FollowResult::UnknownPlayer;
    s.Run(sql, {id, friendid});
    // Done also covers a repeat: following twice or unfollowing a stranger changes no row and is
    // no error.
    return FollowResult::Done;
  });
}

FollowResult SqlStore::Follow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "INSERT INTO follows(follower, followee) VALUES(?, ?) ON CONFLICT DO NOTHING");
}

FollowResult SqlStore::Unfollow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "DELETE FROM follows WHERE follower = ? AND followee = ?");
}

namespace {

// The public ids on the `shown` side of the follows whose `given` side is id, oldest first.
std::vector<std::string> FollowIds(SqlDatabase& db, const std::string& id, const char* shown, const char* given) {
  // Column names cannot be bound as parameters, so `shown` and `given` are pasted in and must stay
  // literals from this code; the id is bound.
  return db.Read([&](SqlSession& s) {
    return s
        .Run(std::string("SELECT p.publicid FROM follows f JOIN players p ON p.id = f.") + shown + " WHERE f." + given +
                 " = ? ORDER BY f.seq",
             {id})
        .Texts();
  });
}

}  // namespace

std::vector<std::string> SqlStore::FollowingIds(const std::string& id) {
  return FollowIds(*db_, id, "followee", "follower");
}

std::vector<std::string> SqlStore::FollowerIds(const std::string& id) {
  return FollowIds(*db_, id, "follower", "followee");
}

std::vector<LeaderRow> SqlStore::FollowRows(const std::string& id, const char* shown, const char* given) {
  return db_->Read([&](SqlSession& s) {
    return StoreRows::Leaders(s.Run(std::string("SELECT ") + StoreRows::kLeaderColumns +
                                        " FROM follows f JOIN players p ON p.id = f." + shown + " WHERE f." + given +
                                        " = ? ORDER BY p.score DESC, p.publicid",
                                    {id}));
  });
}

std::vector<LeaderRow> SqlStore::Following(const std::string& id) { return FollowRows(id, "followee", "follower"); }

std::vector<LeaderRow> SqlStore::Followers(const std::string& id) { return FollowRows(id, "follower", "followee"); }

std::vector<LeaderRow> SqlStore::TopPlayers(int count) {
  return db_->Read([&](SqlSession& s) {
    // Equal scores fall back to the player's id, so ties keep a fixed order between calls.
    return StoreRows::Leaders(s.Run(
        std::string("SELECT ") + StoreRows::kLeaderColumns + " FROM players p ORDER BY p.score DESC, p.id LIMIT ?",
        {count}));
  });
}

std::vector<NewsEvent> SqlStore::NewsFor(const std::string& id, int limit) {
  // Also keeps `limit - 1` below from becoming a negative offset.
  if (limit <= 0) return {};
  const long long now = std::time(nullptr);
  // The subquery finds the seq of a followee's limit-th newest event. With limit 3 and seqs 4, 9,
  // 12, 20 it skips two and gives 9, so 9, 12 and 20 are joined; with fewer than three events it
  // gives 0 and all of them are.
  return db_->Read([&](SqlSession& s) {
    std::vector<NewsEvent> out;
    // Each followee's newest `limit` at most, found from the far end of their range in the
    // (actor, seq) index, instead of all their news sorted.
    for (const auto r : s.Run("SELECT n.type, n.levelid, COALESCE(l.levelname, ''), p.name, n.score, n.timestamp "
                              "FROM follows f JOIN news n ON n.actor = f.followee AND n.seq >= COALESCE("
                              "(SELECT m.seq FROM news m WHERE m.actor = f.followee ORDER BY m.seq DESC LIMIT 1 OFFSET ?2), 0) "
                              "JOIN players p ON p.id = n.actor LEFT JOIN levels l ON l.id = n.levelid "
                              "WHERE f.follower = ?1 AND n.timestamp >= ?3 ORDER BY n.seq DESC LIMIT ?4",
                              {id, limit - 1, now - StoreRows::kKeepNewsSeconds, limit}))
      out.push_back(StoreRows::News(r));
    return out;
  });
}

}  // namespace brontix::server
