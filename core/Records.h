#pragma once
// The records the game exchanges with its server, the geolocation service and its two
// built-in JSON resources, plus the in-memory look-up results and the toast queue entry.
// Field names are the JSON keys. Text is optional: absent is not the same as "".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"

namespace brontix {

// The best result on a level; `name` is absent while nobody has a score.
struct LevelTopScore {
  std::optional<std::string> name;
  int score = 0;
  std::optional<std::string> id;
  friend bool operator==(const LevelTopScore&, const LevelTopScore&) = default;
};

// One playable level, official or made by a player.
struct Level {
  std::optional<std::string> levelname;
  std::optional<std::string> leveldescription;
  int problemtypes = 0;  // 1 times tables, 2 missing numbers, 3 division, 4 mixed
  int playcount = 0;
  int theme = 0;
  int calc = 0;
  int keys = 0;
  int lives = 0;
  int likescount = 0;  // the count shown
  // The likes the server sent: the player's own (their public id) when they like it.
  std::vector<std::string> likeslist;
  std::optional<std::string> playername;
  int problemtime = 0;  // seconds per problem at the start of play
  std::vector<int> timestables;
  std::optional<std::string> userid;
  std::optional<std::string> levelid;
  int64_t timestamp = 0;  // Unix seconds, UTC
  LevelTopScore topscore;

  // Only the client's copy changes; the server hears of it through "/like".
  // AddLike appends even when the id is already there; the count follows the list.
  void AddLike(const std::string& userId);
  // Removes the first occurrence of the id, if any.
  void RemoveLike(const std::string& userId);

  friend bool operator==(const Level&, const Level&) = default;
};

struct Levels {
  std::vector<Level> levels;
  // Why the list is short, when the server says (a school's class-only mode).
  std::optional<std::string> note;
  friend bool operator==(const Levels&, const Levels&) = default;
};

// The current player's profile as the server keeps it.
struct Profile {
  std::optional<std::string> name;
  int dinotype = 0;
  std::optional<std::string> dinocolor;  // RRGGBB, upper case, no "#"
  int age = 0;
  int score = 0;
  int timePlayed = 0;  // whole seconds
  std::vector<std::string> friends;
  std::vector<Level> levels;
  std::vector<std::string> followedby;
  int rpglevel = 0;
  std::optional<std::string> school;  // a school, "DECLINED", or absent when never asked
  std::optional<std::string> countrycode;
  // The player's own public id: how others' lists name them. Only their own
  // profile carries it; the secret code never appears in those lists.
  std::optional<std::string> publicid;
  // Set once, at the first sign-in after a grown-up gave the player a safe name.
  bool renamed = false;
  friend bool operator==(const Profile&, const Profile&) = default;
};

// Another player's public profile.
struct Friend {
  std::optional<std::string> name;
  std::optional<std::string> id;
  int dinotype = 0;
  std::optional<std::string> dinocolor;
  int age = 0;
  int score = 0;
  int timePlayed = 0;
  std::optional<std::string> countrycode;
  std::optional<std::string> country;
  std::vector<Level> levels;
  friend bool operator==(const Friend&, const Friend&) = default;
};

// One player linked to this device; `id` is the secret code.
struct User {
  std::optional<std::string> id;
  std::optional<std::string> name;
  friend bool operator==(const User&, const User&) = default;
};

struct Users {
  std::vector<User> users;
  friend bool operator==(const Users&, const Users&) = default;
};

// One row of a leaderboard or follow list.
struct Leader {
  std::optional<std::string> id;
  std::optional<std::string> name;
  int score = 0;
  std::optional<std::string> countrycode;
  std::optional<std::string> rpglevel;  // text here, shown as it comes
  int followers = 0;
  int following = 0;
  friend bool operator==(const Leader&, const Leader&) = default;
};

// A player this player blocked: their public id and name.
struct BlockedPlayer {
  std::optional<std::string> id;
  std::optional<std::string> name;
  friend bool operator==(const BlockedPlayer&, const BlockedPlayer&) = default;
};

struct BlockedPlayers {
  std::vector<BlockedPlayer> blocked;
  friend bool operator==(const BlockedPlayers&, const BlockedPlayers&) = default;
};

struct Leaderboard {
  std::vector<Leader> leaderboard;
  std::optional<std::string> note;  // as Levels::note
  friend bool operator==(const Leaderboard&, const Leaderboard&) = default;
};

// One event of the news feed; `id` is the level it is about.
struct NewsItem {
  std::optional<std::string> id;
  std::optional<std::string> text;
  int64_t timestamp = 0;
  std::optional<std::string> type;  // "TOPSCORE", "NEWLEVEL", ...
  std::optional<std::string> name;
  // The parts of `text`, so the game can write the line in its own language; an older
  // server sends none of them.
  std::optional<std::string> levelname;
  int score = 0;  // a top score's points
  friend bool operator==(const NewsItem&, const NewsItem&) = default;
};

struct Feed {
  std::vector<NewsItem> news;
  friend bool operator==(const Feed&, const Feed&) = default;
};

// One scored question of a tables check with the child's answer: the typed digits (empty when
// nothing was typed) and the milliseconds it took.
struct CheckItem {
  int n1 = 0;
  int n2 = 0;
  std::string answer;
  int ms = 0;
  bool Right() const { return !answer.empty() && answer == std::to_string(n1 * n2); }
  friend bool operator==(const CheckItem&, const CheckItem&) = default;
};

// One tables check as the server keeps it (reply of "/checkhistory").
struct CheckRecord {
  std::optional<std::string> checkid;
  int64_t timestamp = 0;
  int score = 0;
  std::vector<CheckItem> questions;
  // The arrangements it was taken with (AccessArrangements::CheckNames); none for older checks.
  std::vector<std::string> arrangements;
  friend bool operator==(const CheckRecord&, const CheckRecord&) = default;
};

// A player's latest checks, oldest first.
struct CheckHistory {
  std::vector<CheckRecord> checks;
  friend bool operator==(const CheckHistory&, const CheckHistory&) = default;
};

// A 12 x 12 grid of counts: row K, entry j (from 1) is the fact K x j of table j.
struct StatsObj {
  std::vector<int> row1, row2, row3, row4, row5, row6, row7, row8, row9, row10, row11, row12;

  // Row k (1..12); any other k gives an empty row.
  const std::vector<int>& Row(int k) const;

  // The column of one times table (1..12): element k is entry table-1 of row k+1.
  // Rows from the server may be short; a missing entry reads 0, and so does every
  // element for a table outside 1..12, so a bad reply never reads out of bounds.
  std::array<int, 12> GetStats(int table) const;

  friend bool operator==(const StatsObj&, const StatsObj&) = default;
};

// Lifetime performance; correcttimes are summed hundredths of a second.
struct Stats {
  StatsObj corrects;
  StatsObj incorrects;
  StatsObj correcttimes;
  friend bool operator==(const Stats&, const Stats&) = default;
};

// The reply to a saved result.
struct SaveData {
  int level = 0;
  int score = 0;
  Level updatedlevel;
  Stats stats;
  friend bool operator==(const SaveData&, const SaveData&) = default;
};

// The geolocation service's reply; note the capital C, unlike the server's `countrycode`.
struct GeoData {
  std::optional<std::string> countryCode;
  std::optional<std::string> country;
  friend bool operator==(const GeoData&, const GeoData&) = default;
};

struct School {
  std::optional<std::string> name;
  std::optional<std::string> town;
  friend bool operator==(const School&, const School&) = default;
};

struct Schools {
  std::vector<School> schools;
  friend bool operator==(const Schools&, const Schools&) = default;
};

// Look-up results built in memory; pictures and fonts are asset names.
struct Theme {
  std::string Background;
  std::string Name;
  friend bool operator==(const Theme&, const Theme&) = default;
};

struct Calc {
  std::string Background;           // the problem panel
  std::string Name;
  std::string ContainerBackground;  // the keypad panel
  Color ProblemColor;
  std::string ProblemFont;
  int ProblemFontSize = 0;
  friend bool operator==(const Calc&, const Calc&) = default;
};

struct Key {
  std::string Background;
  std::string Name;
  friend bool operator==(const Key&, const Key&) = default;
};

// One queued toast.
struct ToastEvent {
  std::string ToastText;
  int ToastDelay = 0;  // seconds shown
  int ToastMode = 0;   // 0 plain, 1 like button, 2 replay button
  std::string scene;   // the main scene it was queued for; shown on no other ("": any)
  std::string about;   // whom or what it tells of ("": nothing in particular)
  friend bool operator==(const ToastEvent& a, const ToastEvent& b) {
    return a.ToastText == b.ToastText && a.ToastDelay == b.ToastDelay && a.ToastMode == b.ToastMode;
  }
};

}  // namespace brontix
