#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/facts/AnswerText.h"
#include "core/facts/FactBook.h"

namespace brontix::server {

// What the routes need from storage, in the server's own terms. Kept narrow and
// free of SQL so that another database can stand behind the same routes.
// Every method is safe to call from many request threads at once.

struct NewPlayer {
  std::string name;
  int age = 0;
  int dinotype = 0;
  std::string dinocolor;
  std::string countrycode;
  std::string country;
};

struct Player {
  std::string id;        // the secret code: the child's login, only ever sent to their own devices
  std::string publicid;  // what everyone else sees in this player's place
  NewPlayer look;
  int score = 0;
  std::int64_t playMillis = 0;  // kept exact; shown as whole seconds
  int rpglevel = 1;
  std::optional<std::string> school;
  std::int64_t seen = 0;  // Unix seconds of the last play or profile fetch
};

struct TopScore {
  std::optional<std::string> name;  // absent while nobody has scored
  int score = 0;
  std::optional<std::string> id;
};

struct LevelData {
  std::string levelid;
  std::string userid;
  std::string levelname;
  std::string leveldescription;
  std::string playername;
  std::vector<int> timestables;
  int problemtypes = 1;
  int problemtime = 1;
  int lives = 1;
  int theme = 0;
  int calc = 0;
  int keys = 0;
  int playcount = 0;
  int likescount = 0;
  // Public ids of likers sent with the level: the asking player's own like, or one page of
  // likers when asked for; the store fills it only where a method says so.
  std::vector<std::string> likeslist;
  std::int64_t timestamp = 0;
  TopScore topscore;
};

// 12 x 12, row-major: index (factor - 1) * 12 + (table - 1).
using Grid = std::array<std::int64_t, 144>;

struct PlayStats {
  Grid corrects{};
  Grid incorrects{};
  Grid correcttimes{};
};

struct SaveResult;

struct SaveInput {
  std::string playerId;
  std::string resultId;  // empty: an old game that sends none, saved every time
  std::string levelid;
  int levelscore = 0;
  std::int64_t playMillis = 0;
  PlayStats grids;
  // The play's time, booked on the player's play clock in the same unit (as ClassStore::BookPlay
  // books it); none: not booked.
  struct PlayClock {
    std::int64_t now = 0, latest = 0, unknown = 0;
  };
  std::optional<PlayClock> clock;
  // Runs inside the save before anything is written, with the stored level's lives (none for
  // a level not stored here) and whether the play fitted on the clock; throws to refuse the save.
  std::function<void(std::optional<int> lives, bool playFits)> check;
  // Makes the reply text, kept with the result id in the same unit of work.
  std::function<std::string(const SaveResult&)> replyFor;
};

struct SaveResult {
  int score = 0;
  int rpglevel = 1;
  std::optional<LevelData> level;  // set only for a level that is stored here; its likes list
                                   // holds the player's own like
  PlayStats stats;
  std::string reply;    // the reply text, made by SaveInput::replyFor
  bool repeat = false;  // the result id was saved before: nothing changed, reply is the first one's
};

struct LeaderRow {
  std::string id;
  std::string name;
  int score = 0;
  std::string countrycode;
  int rpglevel = 1;
  int followers = 0;
  int following = 0;
};

enum class NewsType { NewLevel, TopScore };

struct NewsEvent {
  NewsType type = NewsType::NewLevel;
  std::string levelid;
  std::string levelname;
  std::string playername;
  int score = 0;
  std::int64_t timestamp = 0;
};

// One scored question of a tables check, as the child answered it: the typed digits (empty
// when nothing was typed before the time ran out) and the milliseconds taken.
struct CheckAnswer {
  int n1 = 0;  // the question's table
  int n2 = 0;
  std::string answer;
  int ms = 0;
  bool Right() const { return !answer.empty() && answer == std::to_string(n1 * n2); }
};

struct CheckInput {
  std::string playerId;
  std::string checkId;  // made by the device, so a result sent twice is kept once
  std::int64_t timestamp = 0;
  std::vector<CheckAnswer> answers;
  std::vector<std::string> arrangements;  // what the check was taken with (CheckForm::kArrangements)
};

struct CheckRecord {
  std::string checkId;
  std::int64_t timestamp = 0;
  int score = 0;
  std::vector<CheckAnswer> answers;
  std::vector<std::string> arrangements;  // none for checks kept before they were
};

enum class CheckSaved { Kept, AlreadyKept, UnknownPlayer };

enum class LevelOrder { PlayCount, LikesCount, Timestamp };

enum class FollowResult { Done, UnknownPlayer, Self };

// One answer to a fact m x t in one of its forms, as the game sends it.
using AnswerIn = facts::GivenAnswer;

// A batch of answers; its id makes a retried batch count once.
struct AnswerBatch {
  std::string playerId;
  std::string batchId;
  std::int64_t at = 0;  // when the answers were given
  std::vector<AnswerIn> answers;
};

// Everything held about one player, for a parent's access request.
struct PlayerRecord {
  Player player;
  std::int64_t created = 0;  // Unix seconds
  struct Device {
    std::string uuid;
    std::int64_t linked = 0;  // 0: the player was made on it
  };
  std::vector<Device> devices;
  std::optional<PlayStats> stats;
  std::vector<LevelData> levels;
  std::vector<std::string> following;  // public ids
  std::vector<std::string> followers;  // public ids
  std::vector<std::string> liked;      // level ids
  std::vector<NewsEvent> news;         // their own events
  std::optional<facts::FactBook> facts;  // the fact states, when any fact was met
  std::vector<CheckRecord> checks;     // every tables check, oldest first
  std::vector<std::string> answerBatches;  // ids of the answer batches counted, so a retry counts once
};

class Store {
 public:
  virtual ~Store() = default;

  // Ids are player secret codes unless named public; every id a method hands
  // back about a player is the public id, except Player::id and DevicePlayers.

  // False when either id is already taken as a secret code or a public id (the
  // caller draws again): the two kinds share one namespace.
  virtual bool CreatePlayer(const std::string& id, const std::string& publicid, const NewPlayer& player,
                            const std::string& uuid) = 0;
  virtual std::optional<Player> FindPlayer(const std::string& id) = 0;
  virtual std::optional<Player> FindPlayerByPublicId(const std::string& publicid) = 0;
  virtual bool SetSchool(const std::string& id, const std::string& school) = 0;
  // A new name everywhere the old one shows (their levels, their top scores); false when unknown.
  virtual bool Rename(const std::string& id, const std::string& name) = 0;
  virtual void Touch(const std::string& id, std::int64_t now) = 0;
  // Removes the player and all that is theirs; false when unknown.
  virtual bool DeletePlayer(const std::string& id) = 0;
  // Deletes every player last seen before the time; returns their secret codes.
  virtual std::vector<std::string> DeleteUnseenSince(std::int64_t before) = 0;
  virtual std::optional<PlayerRecord> Export(const std::string& id) = 0;
  // When the device was linked to the player (0: the player was made on it); nothing when it is not.
  virtual std::optional<std::int64_t> LinkedAt(const std::string& uuid, const std::string& id) = 0;

  // The device links, oldest first.
  virtual std::vector<std::pair<std::string, std::string>> DevicePlayers(const std::string& uuid) = 0;
  // False when no such player exists.
  virtual bool LinkDevice(const std::string& uuid, const std::string& id) = 0;
  virtual void UnlinkDevice(const std::string& uuid, const std::string& id) = 0;

  // False when the level id is taken. Records a NEWLEVEL event for the creator.
  virtual bool CreateLevel(const LevelData& level, std::int64_t now) = 0;
  virtual std::optional<LevelData> FindLevel(const std::string& levelid) = 0;
  virtual std::vector<LevelData> LevelsPage(LevelOrder order, std::int64_t page, int perPage) = 0;
  virtual std::vector<LevelData> LevelsBy(const std::string& userid) = 0;
  // False when the level or player is unknown.
  virtual bool ToggleLike(const std::string& levelid, const std::string& playerid) = 0;
  // One page of the level's likers (public ids), in the order they liked it.
  virtual std::vector<std::string> Likers(const std::string& levelid, int page, int perPage) = 0;
  // Those of the levels that the player likes.
  virtual std::vector<std::string> LikedAmong(const std::string& playerid, const std::vector<std::string>& levelids) = 0;

  // One atomic save: adds the level score to the held total and moves the
  // progression level with it; nothing when the player is unknown. A result id the player
  // saved before changes nothing and hands back the first reply.
  virtual std::optional<SaveResult> Save(const SaveInput& input, std::int64_t now) = 0;
  // The reply a result id of the player had when it was saved; nothing for one not saved.
  virtual std::optional<std::string> SavedReply(const std::string& playerId, const std::string& resultId) = 0;
  // Nothing when the player has never saved a play.
  virtual std::optional<PlayStats> Stats(const std::string& id) = 0;

  // Keeps a check result and counts its answers in the player's statistics, once per
  // check id: a result that comes again changes nothing.
  virtual CheckSaved SaveCheck(const CheckInput& input) = 0;
  // The player's latest results, oldest first.
  virtual std::vector<CheckRecord> CheckHistory(const std::string& id, int limit) = 0;
  // Whether the player's check or answer batch of this id was kept already: one sent again is
  // answered as the first time, not checked again against the time it already took.
  virtual bool CheckKept(const std::string& id, const std::string& checkId) = 0;
  virtual bool BatchKept(const std::string& id, const std::string& batchId) = 0;

  virtual FollowResult Follow(const std::string& id, const std::string& friendid) = 0;
  virtual FollowResult Unfollow(const std::string& id, const std::string& friendid) = 0;
  virtual std::vector<std::string> FollowingIds(const std::string& id) = 0;
  virtual std::vector<std::string> FollowerIds(const std::string& id) = 0;
  virtual std::vector<LeaderRow> Following(const std::string& id) = 0;
  virtual std::vector<LeaderRow> Followers(const std::string& id) = 0;
  virtual std::vector<LeaderRow> TopPlayers(int count) = 0;

  // The player's fact states; nothing when the player is unknown. A batch whose id was seen
  // before for the player changes nothing.
  virtual std::optional<facts::FactBook> RecordAnswers(const AnswerBatch& batch) = 0;
  virtual std::optional<facts::FactBook> Facts(const std::string& id) = 0;
  // 0 (no limit) or 2..10 seconds; false when the player is unknown.
  virtual bool SetFluency(const std::string& id, int seconds) = 0;

  // Writes asked for and not yet done, for the metrics.
  virtual std::size_t WritesWaiting() = 0;

  // Events by the players id follows, newest first.
  virtual std::vector<NewsEvent> NewsFor(const std::string& id, int limit) = 0;
};

}  // namespace brontix::server
