#pragma once

#include <memory>
#include <string>

#include "server/PageAnchors.h"
#include "server/SqlDatabase.h"
#include "server/Store.h"

namespace brontix::server {

// The game's store, written once over a SqlDatabase (SQLite or PostgreSQL). Every write is
// one unit of work; rows a unit reads and then changes are locked (SqlDialect::LockRows), so
// concurrent saves on several servers add up exactly.
class SqlStore final : public Store {
 public:
  // Brings the game's and the class tables up to date; throws on failure.
  explicit SqlStore(std::shared_ptr<SqlDatabase> db);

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
  std::optional<std::int64_t> LinkedAt(const std::string& uuid, const std::string& id) override;
  std::size_t WritesWaiting() override { return db_->WritesWaiting(); }

  std::vector<std::pair<std::string, std::string>> DevicePlayers(const std::string& uuid) override;
  bool LinkDevice(const std::string& uuid, const std::string& id) override;
  void UnlinkDevice(const std::string& uuid, const std::string& id) override;

  bool CreateLevel(const LevelData& level, std::int64_t now) override;
  std::optional<LevelData> FindLevel(const std::string& levelid) override;
  std::vector<LevelData> LevelsPage(LevelOrder order, std::int64_t page, int perPage) override;
  std::vector<LevelData> LevelsBy(const std::string& userid) override;
  bool ToggleLike(const std::string& levelid, const std::string& playerid) override;
  std::vector<std::string> Likers(const std::string& levelid, int page, int perPage) override;
  std::vector<std::string> LikedAmong(const std::string& playerid, const std::vector<std::string>& levelids) override;

  std::optional<SaveResult> Save(const SaveInput& input, std::int64_t now) override;
  std::optional<std::string> SavedReply(const std::string& playerId, const std::string& resultId) override;
  std::optional<PlayStats> Stats(const std::string& id) override;

  CheckSaved SaveCheck(const CheckInput& input) override;
  std::vector<CheckRecord> CheckHistory(const std::string& id, int limit) override;
  bool CheckKept(const std::string& id, const std::string& checkId) override;
  bool BatchKept(const std::string& id, const std::string& batchId) override;

  FollowResult Follow(const std::string& id, const std::string& friendid) override;
  FollowResult Unfollow(const std::string& id, const std::string& friendid) override;
  std::vector<std::string> FollowingIds(const std::string& id) override;
  std::vector<std::string> FollowerIds(const std::string& id) override;
  std::vector<LeaderRow> Following(const std::string& id) override;
  std::vector<LeaderRow> Followers(const std::string& id) override;
  std::vector<LeaderRow> TopPlayers(int count) override;

  std::optional<facts::FactBook> RecordAnswers(const AnswerBatch& batch) override;
  std::optional<facts::FactBook> Facts(const std::string& id) override;
  bool SetFluency(const std::string& id, int seconds) override;

  std::vector<NewsEvent> NewsFor(const std::string& id, int limit) override;

  // For the class store, kept in the same database.
  const std::shared_ptr<SqlDatabase>& Database() const { return db_; }

 private:
  // Follow and Unfollow: the same checks around one statement on (id, friendid).
  FollowResult ChangeFollow(const std::string& id, const std::string& friendid, const char* sql);
  // The players on the `shown` side of the follows whose `given` side is id, best first.
  std::vector<LeaderRow> FollowRows(const std::string& id, const char* shown, const char* given);

  std::shared_ptr<SqlDatabase> db_;
  PageAnchors anchors_;
};

}  // namespace brontix::server
