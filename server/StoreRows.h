#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/SqlSession.h"
#include "server/Store.h"

namespace brontix::server {

// The store's rows read into its records, and the few reads every part of the store shares.
class StoreRows {
 public:
  // Creators and top scorers are stored by secret code and read out by public id.
  static const char* const kLevelColumns;
  static const char* const kPlayerColumns;
  static const char* const kLeaderColumns;  // over players p

  static LevelData Level(const SqlRows::Row& row);
  // From the row's column `first` on.
  static Player PlayerOf(const SqlRows::Row& row, int first = 0);
  static std::vector<LeaderRow> Leaders(const SqlRows& rows);
  // type, levelid, levelname, playername, score, timestamp
  static NewsEvent News(const SqlRows::Row& row);

  // Levels in the rows' order, their likes counted but not listed.
  static std::vector<LevelData> Levels(const SqlRows& rows);
  static std::optional<LevelData> LoadLevel(SqlSession& s, const std::string& levelid);

  static std::optional<Player> LoadPlayer(SqlSession& s, const char* column, const std::string& value);
  static bool PlayerExists(SqlSession& s, const std::string& id);
  // In a write: the player's row held until the unit ends (a read-modify-write of what is
  // theirs, or a row that must not go meanwhile); false when there is no such player.
  static bool LockPlayer(SqlSession& s, const std::string& id);
  // Secret codes and public ids share one namespace.
  static bool IdTaken(SqlSession& s, const std::string& id);

  static std::optional<PlayStats> LoadStats(SqlSession& s, const std::string& id);
  static SqlStatement StatsStatement(const std::string& id);
  static std::optional<PlayStats> StatsOf(const SqlRows& rows);
  static PlayStats StatsOf(const SqlRows::Row& row, int first);
  // Sent, not waited for (SqlSession::Send).
  static void KeepStats(SqlSession& s, const std::string& id, const PlayStats& stats);
  // Adds the grids to the player's statistics (made on first use); the new totals.
  static PlayStats AddToStats(SqlSession& s, const std::string& id, const PlayStats& add);
  // Books millis of play on the player's clock (ClassStore::BookPlay); the second statement
  // changes one row when the play fits.
  static std::vector<SqlStatement> BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now,
                                            std::int64_t latest, std::int64_t unknown);
  // News is kept this long.
  static constexpr std::int64_t kKeepNewsSeconds = 90 * 86400;
  // Sends the event, and takes a few of those past keeping with it, so news never piles up.
  static void AddNews(SqlSession& s, const std::string& actor, const char* type, const std::string& levelid, int score,
                      std::int64_t now);
  // The player's latest checks, oldest first.
  static std::vector<CheckRecord> LoadChecks(SqlSession& s, const std::string& id, int limit);
};

}  // namespace brontix::server
