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
  static Player PlayerOf(const SqlRows::Row& row);
  static std::vector<LeaderRow> Leaders(const SqlRows& rows);
  // type, levelid, levelname, playername, score, timestamp
  static NewsEvent News(const SqlRows::Row& row);

  // Levels with their likes lists, in the rows' order.
  static std::vector<LevelData> Levels(SqlSession& s, const SqlRows& rows);
  static std::optional<LevelData> LoadLevel(SqlSession& s, const std::string& levelid);
  static void FillLikes(SqlSession& s, std::vector<LevelData>& levels);

  static std::optional<Player> LoadPlayer(SqlSession& s, const char* column, const std::string& value);
  static bool PlayerExists(SqlSession& s, const std::string& id);
  // In a write: the player's row held until the unit ends (a read-modify-write of what is
  // theirs, or a row that must not go meanwhile); false when there is no such player.
  static bool LockPlayer(SqlSession& s, const std::string& id);
  // Secret codes and public ids share one namespace.
  static bool IdTaken(SqlSession& s, const std::string& id);

  static std::optional<PlayStats> LoadStats(SqlSession& s, const std::string& id);
  static void KeepStats(SqlSession& s, const std::string& id, const PlayStats& stats);
  // Adds the grids to the player's statistics (made on first use); the new totals.
  static PlayStats AddToStats(SqlSession& s, const std::string& id, const PlayStats& add);
  // The player's latest checks, oldest first.
  static std::vector<CheckRecord> LoadChecks(SqlSession& s, const std::string& id, int limit);
};

}  // namespace brontix::server
