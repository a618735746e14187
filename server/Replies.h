#pragma once

#include <string>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

// The JSON bodies the game reads, keyed exactly as its records are.
class Replies {
 public:
  static std::string Level(const LevelData& level);
  static std::string Levels(const std::vector<LevelData>& levels, const std::string& note = "");
  static std::string Profile(const Player& p, const std::vector<std::string>& friends,
                             const std::vector<std::string>& followedby, const std::vector<LevelData>& levels,
                             bool renamed = false);
  // The players someone blocked: public ids and names.
  static std::string Blocked(const std::vector<Player>& players);
  static std::string Friend(const Player& p, const std::vector<LevelData>& levels);
  static std::string Users(const std::vector<std::pair<std::string, std::string>>& users);
  // A note, when set, says why the list is short ("Join your class to see your friends").
  static std::string Leaderboard(const std::vector<LeaderRow>& rows, const std::string& note = "");
  static std::string Feed(const std::vector<NewsEvent>& events);
  static std::string Stats(const PlayStats& stats);
  // An unknown or official level gives an empty updatedlevel object.
  static std::string SaveData(const SaveResult& result);
  // {"checks": [...]}, oldest first; each with its questions, answers and times, and the
  // arrangements it was taken with.
  static std::string CheckHistory(const std::vector<CheckRecord>& checks);
  // Everything held about a player, for a parent's access request.
  static std::string Export(const PlayerRecord& record);
  static std::string Geo(const std::string& countryCode, const std::string& country);

  // The sentence of a news row, in English for games older than the parts beside it; the
  // game adds " on " and the date after it.
  static std::string NewsText(const NewsEvent& e);
};

}  // namespace brontix::server
