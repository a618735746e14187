#pragma once

#include <atomic>
#include <functional>
#include <string>

#include <set>

#include "core/Protocol.h"
#include "server/ClassStore.h"
#include "server/ContactFilter.h"
#include "server/HttpServer.h"
#include "server/GuessLimits.h"
#include "server/IdGenerator.h"
#include "server/Moderation.h"
#include "server/PlayerAccess.h"
#include "server/ResultGuard.h"
#include "server/SchoolList.h"
#include "server/SafetyStore.h"
#include "server/Settings.h"
#include "server/Store.h"
#include "server/WordFilter.h"

namespace brontix::server {

class TeacherPortal;

// Every path the game posts to, checked and answered over a Store.
class Routes {
 public:
  // Larger bodies are refused before they are read; the biggest request, a
  // save of 44 fields, stays well under it.
  static constexpr size_t kMaxBody = 8192;
  static constexpr int kPageSize = protocol::kPageSize;
  // Likers in one page of "/level" with "likespage".
  static constexpr int kLikesPageSize = 100;
  static constexpr int kLeaderboardSize = 25;
  static constexpr int kFeedSize = 50;
  static constexpr int kCheckHistorySize = 20;
  static constexpr size_t kMaxNameChars = 40;
  // A device linked to a player this recently cannot delete them.
  static constexpr std::int64_t kNewLinkSeconds = 24 * 3600;
  static constexpr const char* kTooNewToDelete = "this device was linked to the player less than 24 hours ago";
  // A profile fetch or play marks the player as seen at most this often.
  static constexpr std::int64_t kSeenEverySeconds = 3600;

  Routes(Store& store, SafetyStore& safety, ResultGuard& guard, const Settings& settings, const WordFilter& filter);

  // For other routes that act as a player: the secret-code look-up with its limits.
  PlayerAccess& Access() { return access_; }

  // Who is in which class, for class-only mode; without it nobody is in a class.
  void SetClasses(ClassStore* classes) { classes_ = classes; }
  // For the metrics.
  struct Figures {
    std::atomic<std::uint64_t> impossibleResults{0};  // results more than one play could have produced
    std::atomic<std::uint64_t> databaseBusy{0};       // writes the database could not take in time
    std::atomic<std::uint64_t> databaseFull{0};       // writes refused for lack of disk space
    std::atomic<std::uint64_t> faults{0};             // requests that failed inside the server
  };
  const Figures& Counts() const { return figures_; }
  const GuessLimits& Guesses() const { return limits_; }

  // The teacher and parent pages and the game's class routes; optional, set before Install.
  void SetPortal(TeacherPortal* portal);
  void Install(HttpServer& server);

 private:
  using Handler = std::function<std::string(const HttpRequest&)>;

  // Adds the key check and the 400 answer for bad input around a handler.
  void Post(HttpServer& server, const char* path, HttpServer::Work work, Handler handler);
  bool KeyMatches(const std::string& given) const;
  void InstallPortal(HttpServer& server);

  std::string New(const HttpRequest& r);
  std::string Users(const HttpRequest& r);
  std::string User(const HttpRequest& r);
  std::string Remove(const HttpRequest& r);
  std::string Allocate(const HttpRequest& r);
  std::string SetSchool(const HttpRequest& r);
  std::string AddLevel(const HttpRequest& r);
  std::string LevelsPage(const HttpRequest& r);
  std::string Level(const HttpRequest& r);
  std::string Like(const HttpRequest& r);
  std::string Save(const HttpRequest& r);
  std::string Stats(const HttpRequest& r);
  std::string GetFriend(const HttpRequest& r);
  std::string AddFriend(const HttpRequest& r);
  std::string RemoveFriend(const HttpRequest& r);
  std::string AddFriendFromCode(const HttpRequest& r);
  std::string GlobalLeaderboard(const HttpRequest& r);
  std::string FriendsLeaderboard(const HttpRequest& r);
  std::string FollowedBy(const HttpRequest& r);
  std::string NewsFeed(const HttpRequest& r);
  std::string CheckResult(const HttpRequest& r);
  std::string CheckHistory(const HttpRequest& r);
  std::string DeletePlayer(const HttpRequest& r);
  std::string Answers(const HttpRequest& r);
  std::string Facts(const HttpRequest& r);
  std::string SetFluency(const HttpRequest& r);
  std::string RemoveFollower(const HttpRequest& r);
  std::string Block(const HttpRequest& r);
  std::string Unblock(const HttpRequest& r);
  std::string Blocked(const HttpRequest& r);
  std::string ReportRoute(const HttpRequest& r);

  // Class-only mode: the player named by the optional "me" field, the secret codes of everyone
  // sharing a class with them (themselves included), and whether they may see another player.
  bool ClassOnly() const { return settings_.social == Settings::Social::Class; }
  std::optional<Player> Viewer(const HttpRequest& r);
  std::set<std::string> Classmates(const std::string& id);
  bool Sees(const Player& viewer, const Player& other);
  std::string ClassBoard(const HttpRequest& r);
  std::string ClassLevels(const HttpRequest& r, LevelOrder order, std::int64_t page);

  // Levels a grown-up or three reports hid go from every list.
  std::vector<LevelData> Shown(std::vector<LevelData> levels);

  // The acting player of the "id" field; marks them seen now and then.
  Player Me(const HttpRequest& r, const char* field = "id");
  // Marks the levels the asking player (the optional field "me", see Viewer) likes: their own
  // public id is the likes list the game reads; nobody else's is sent.
  void ShowOwnLikes(const HttpRequest& r, std::vector<LevelData>& levels);
  void ShowOwnLikes(const Player& p, std::vector<LevelData>& levels);

  Store& store_;
  SafetyStore& safety_;
  Moderation moderation_;
  ResultGuard& guard_;
  const Settings& settings_;
  const WordFilter& filter_;
  const SchoolList schools_ = SchoolList::Builtin();
  const ContactFilter contacts_ = ContactFilter::Builtin();
  IdGenerator ids_;
  GuessLimits limits_;
  PlayerAccess access_;
  TeacherPortal* portal_ = nullptr;
  ClassStore* classes_ = nullptr;
  Figures figures_;
};

}  // namespace brontix::server
