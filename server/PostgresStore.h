#pragma once

#include <string>

#include "server/PageAnchors.h"
#include "server/PgPool.h"
#include "server/Store.h"

namespace brontix::server {

// The store on a PostgreSQL database, shared by any number of servers. Each
// operation is one transaction on a pooled connection; rows that a write reads
// and then changes are locked first, so concurrent saves add up exactly. A lock
// not had within a few seconds fails the request with StoreBusy (503).
class PostgresStore final : public Store {
 public:
  // The schema version this build writes; older files are migrated at open.
  static constexpr int kSchemaVersion = 2;

  // Connects and brings the schema up to date (one server at a time); throws on failure.
  PostgresStore(const std::string& address, int connections);

  bool CreatePlayer(const std::string& id, const std::string& publicid, const NewPlayer& player,
                    const std::string& uuid) override;
  std::optional<Player> FindPlayer(const std::string& id) override;
  std::optional<Player> FindPlayerByPublicId(const std::string& publicid) override;
  bool SetSchool(const std::string& id, const std::string& school) override;
  bool Rename(const std::string& id, const std::string& name) override;
  void Touch(const std::string& id, std::int64_t now) override;
  bool DeletePlayer(const std::string& id) override;
  std::vector<std::string> DeleteUnseenSince(std::int64_t before) override;
  std::optional<PlayerRecord> Export(const std::string& id) override;
  bool IsLinked(const std::string& uuid, const std::string& id) override;

  std::vector<std::pair<std::string, std::string>> DevicePlayers(const std::string& uuid) override;
  bool LinkDevice(const std::string& uuid, const std::string& id) override;
  void UnlinkDevice(const std::string& uuid, const std::string& id) override;

  bool CreateLevel(const LevelData& level, std::int64_t now) override;
  std::optional<LevelData> FindLevel(const std::string& levelid) override;
  std::vector<LevelData> LevelsPage(LevelOrder order, std::int64_t page, int perPage) override;
  std::vector<LevelData> LevelsBy(const std::string& userid) override;
  bool ToggleLike(const std::string& levelid, const std::string& playerid) override;

  std::optional<SaveResult> Save(const SaveInput& input, std::int64_t now) override;
  std::optional<PlayStats> Stats(const std::string& id) override;

  FollowResult Follow(const std::string& id, const std::string& friendid) override;
  FollowResult Unfollow(const std::string& id, const std::string& friendid) override;
  std::vector<std::string> FollowingIds(const std::string& id) override;
  std::vector<std::string> FollowerIds(const std::string& id) override;
  std::vector<LeaderRow> Following(const std::string& id) override;
  std::vector<LeaderRow> Followers(const std::string& id) override;
  std::vector<LeaderRow> TopPlayers(int count) override;

  std::vector<NewsEvent> NewsFor(const std::string& id, int limit) override;

 private:
  // Follow and Unfollow: the same checks around one statement on (id, friendid).
  FollowResult ChangeFollow(const std::string& id, const std::string& friendid, const char* sql);
  // The players on the `shown` side of the follows whose `given` side is id, best first.
  std::vector<LeaderRow> FollowRows(const std::string& id, const char* shown, const char* given);

  // Runs work(connection) in one transaction, again when PostgreSQL asks for it.
  template <class Work>
  auto Transaction(PgPool& pool, Work&& work) -> decltype(work(std::declval<PgConnection&>()));

  // Reads have connections of their own, so writes waiting on a lock never take them all.
  PgPool readers_;
  PgPool writers_;
  // Other servers write too, so the page keys age by time alone; a rebuild reads
  // every key, so not too often.
  PageAnchors anchors_{false, std::chrono::milliseconds(10000)};
};

}  // namespace brontix::server
