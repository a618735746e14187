#pragma once

#include <functional>
#include <string>

#include "server/GuessThrottle.h"
#include "server/IdGenerator.h"
#include "server/PlayerAccess.h"
#include "server/SchoolList.h"
#include "server/Settings.h"
#include "server/Store.h"
#include "server/WordFilter.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace brontix::server {

class TeacherPortal;

// Every path the game posts to, checked and answered over a Store.
class Routes {
 public:
  // Larger bodies are refused before they are read; the biggest request, a
  // save of 44 fields, stays well under it.
  static constexpr size_t kMaxBody = 8192;
  static constexpr int kPageSize = 10;
  static constexpr int kLeaderboardSize = 25;
  static constexpr int kFeedSize = 50;
  static constexpr size_t kMaxNameChars = 40;
  // A profile fetch or play marks the player as seen at most this often.
  static constexpr std::int64_t kSeenEverySeconds = 3600;

  Routes(Store& store, const Settings& settings, const WordFilter& filter);

  // For other routes that act as a player: the secret-code look-up with its throttle.
  PlayerAccess& Access() { return access_; }

  // The teacher and parent pages and the game's class routes; optional, set before Install.
  void SetPortal(TeacherPortal* portal) { portal_ = portal; }
  void Install(httplib::Server& server);

 private:
  using Handler = std::function<std::string(const httplib::Request&)>;

  // Adds the key check and the 400 answer for bad input around a handler.
  void Post(httplib::Server& server, const char* path, Handler handler);
  bool KeyMatches(const std::string& given) const;
  void InstallPortal(httplib::Server& server);

  std::string New(const httplib::Request& r);
  std::string Users(const httplib::Request& r);
  std::string User(const httplib::Request& r);
  std::string Remove(const httplib::Request& r);
  std::string Allocate(const httplib::Request& r);
  std::string SetSchool(const httplib::Request& r);
  std::string AddLevel(const httplib::Request& r);
  std::string LevelsPage(const httplib::Request& r);
  std::string Level(const httplib::Request& r);
  std::string Like(const httplib::Request& r);
  std::string Save(const httplib::Request& r);
  std::string Stats(const httplib::Request& r);
  std::string GetFriend(const httplib::Request& r);
  std::string AddFriend(const httplib::Request& r);
  std::string RemoveFriend(const httplib::Request& r);
  std::string AddFriendFromCode(const httplib::Request& r);
  std::string GlobalLeaderboard(const httplib::Request& r);
  std::string FriendsLeaderboard(const httplib::Request& r);
  std::string FollowedBy(const httplib::Request& r);
  std::string NewsFeed(const httplib::Request& r);
  std::string Answers(const httplib::Request& r);
  std::string Facts(const httplib::Request& r);
  std::string SetFluency(const httplib::Request& r);
  std::string DeletePlayer(const httplib::Request& r);

  // The acting player of the "id" field; marks them seen now and then.
  Player Me(const httplib::Request& r, const char* field = "id");

  Store& store_;
  const Settings& settings_;
  const WordFilter& filter_;
  const SchoolList schools_ = SchoolList::Builtin();
  IdGenerator ids_;
  GuessThrottle throttle_;
  PlayerAccess access_;
  TeacherPortal* portal_ = nullptr;
};

}  // namespace brontix::server
