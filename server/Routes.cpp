#include "server/Routes.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <iostream>

#include "core/DinoEndings.h"
#include "core/NameLetters.h"
#include "core/facts/FactBookJson.h"
#include "server/BadInput.h"
#include "server/CheckForm.h"
#include "server/FormReader.h"
#include "server/LevelLimits.h"
#include "server/LevelText.h"
#include "server/Replies.h"
#include "server/ResultChecks.h"
#include "server/StoreBusy.h"
#include "server/TeacherPortal.h"

namespace brontix::server {
namespace {

// Plain words the game compares exactly.
constexpr const char* kSwear = "SWEAR";
constexpr const char* kError = "Error";
constexpr const char* kFailure = "FAILURE";
constexpr const char* kMissing = "Missing";
constexpr const char* kOk = "OK";
constexpr const char* kGone = "GONE";  // a deletion of a player who is not there
constexpr size_t kMaxResultId = 64;

constexpr int kMaxInt = INT_MAX;
// One play longer than a day is not a play.
constexpr double kMaxPlaySeconds = 86400.0;

// Whole seconds since the Unix epoch. Play time is held in milliseconds, so the two must not be
// mixed.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool IsHexColour(const std::string& s) {
  if (s.size() != 6) return false;
  // The cast is needed because isxdigit is undefined for a negative value, which a plain char can
  // have for bytes above 127.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Changes only a to z, whatever the locale. Other bytes, among them those of multi-byte UTF-8
// letters, pass through untouched.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

Routes::Routes(Store& store, SafetyStore& safety, ResultGuard& guard, const Settings& settings,
               const WordFilter& filter)
    : store_(store),
      safety_(safety),
      moderation_(store, safety),
      guard_(guard),
      settings_(settings),
      filter_(filter),
      limits_(settings.guessLimit, settings.guessLimitTotal),
      access_(store, limits_) {}

// The field argument names the form field that holds the player's code; Like, for one, sends it as
// playerid. The last-seen time is written only when it is at least kSeenEverySeconds old, which
// spares a write on most requests of a busy player. A route marked Read can therefore still write
// through here. The returned copy keeps the old seen value.
Player Routes::Me(const HttpRequest& r, const char* field) {
  FormReader f(r);
  Player p = access_.Acting(r, f.NonEmptyText(field));
  const std::int64_t now = Now();
  if (now - p.seen >= kSeenEverySeconds) store_.Touch(p.id, now);
  return p;
}

bool Routes::KeyMatches(const std::string& given) const {
  // Compared in full whatever the first difference, so timing tells nothing.
  const std::string& key = settings_.apiKey;
  // A difference in length has to count by itself, because the loop wraps around the key. With the
  // key "abc" and "abcabc" given, each byte pair matches and only this 1 refuses it.
  unsigned diff = given.size() == key.size() ? 0u : 1u;
  for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ key[i % key.size()]);
  return diff == 0;
}

void Routes::Post(HttpServer& server, const char* path, HttpServer::Work work, Handler handler) {
  server.Post(path, work, [this, path, handler](const HttpRequest& req, HttpResponse& res) {
    if (!req.HasParam("apikey") || !KeyMatches(req.Param("apikey"))) {
      res.status = 403;
      res.SetContent("wrong or missing api key", "text/plain");
      return;
    }
    try {
      std::string body = handler(req);
      const bool json = !body.empty() && body.front() == '{';
      res.SetContent(body, json ? "application/json" : "text/plain");
    } catch (const BadInput& e) {
      if (dynamic_cast<const ResultRefused*>(&e)) ++figures_.impossibleResults;
      res.status = 400;
      res.SetContent(e.what(), "text/plain");
    } catch (const StoreBusy& e) {
      ++(dynamic_cast<const StoreFull*>(&e) ? figures_.databaseFull : figures_.databaseBusy);
      std::cerr << "brontix-server: " << path << " busy: " << e.what() << std::endl;
      res.status = 503;
      res.SetHeader("Retry-After", std::to_string(e.retryAfter));
      res.SetContent("server busy, try again", "text/plain");
    } catch (const TooManyResults& e) {
      res.status = 429;
      res.SetHeader("Retry-After", std::to_string(e.RetryAfter()));
      res.SetContent(e.what(), "text/plain");
    } catch (const TooManyGuesses& e) {
      res.status = 429;
      res.SetHeader("Retry-After", std::to_string(e.retryAfter));
      res.SetContent(e.what(), "text/plain");
    } catch (const std::exception& e) {
      ++figures_.faults;
      std::cerr << "brontix-server: " << path << " failed: " << e.what() << std::endl;
      res.status = 500;
      res.SetContent("server fault", "text/plain");
    }
  });
}

void Routes::SetPortal(TeacherPortal* portal) {
  portal_ = portal;
  if (portal_) portal_->SetGuessLimits(&limits_);
}

void Routes::Install(HttpServer& server) {
  using W = HttpServer::Work;
  struct Entry {
    const char* path;
    W work;
    std::string (Routes::*fn)(const HttpRequest&);
  };
  static constexpr Entry kRoutes[] = {
      {"/new", W::Write, &Routes::New},
      {"/users", W::Read, &Routes::Users},
      {"/user", W::Read, &Routes::User},
      {"/remove", W::Write, &Routes::Remove},
      {"/allocate", W::Write, &Routes::Allocate},
      {"/setschool", W::Write, &Routes::SetSchool},
      {"/addlevel", W::Write, &Routes::AddLevel},
      {"/levels", W::Read, &Routes::LevelsPage},
      {"/level", W::Read, &Routes::Level},
      {"/like", W::Write, &Routes::Like},
      {"/save", W::Write, &Routes::Save},
      {"/stats", W::Read, &Routes::Stats},
      {"/getfriend", W::Read, &Routes::GetFriend},
      {"/addfriend", W::Write, &Routes::AddFriend},
      {"/removefriend", W::Write, &Routes::RemoveFriend},
      {"/addfriendfromcode", W::Write, &Routes::AddFriendFromCode},
      {"/globalleaderboard", W::Read, &Routes::GlobalLeaderboard},
      {"/friendsleaderboard", W::Read, &Routes::FriendsLeaderboard},
      {"/followedby", W::Read, &Routes::FollowedBy},
      {"/newsfeed", W::Read, &Routes::NewsFeed},
      {"/checkresult", W::Write, &Routes::CheckResult},
      {"/checkhistory", W::Read, &Routes::CheckHistory},
      {"/deleteplayer", W::Write, &Routes::DeletePlayer},
      {"/answers", W::Write, &Routes::Answers},
      {"/facts", W::Read, &Routes::Facts},
      {"/setfluency", W::Write, &Routes::SetFluency},
      {"/removefollower", W::Write, &Routes::RemoveFollower},
      {"/block", W::Write, &Routes::Block},
      {"/unblock", W::Write, &Routes::Unblock},
      {"/blocked", W::Read, &Routes::Blocked},
      {"/report", W::Write, &Routes::ReportRoute},
  };
  for (const auto& e : kRoutes) Post(server, e.path, e.work, [this, fn = e.fn](const HttpRequest& r) {
    return (this->*fn)(r);
  });
  if (portal_) InstallPortal(server);

  // Stands in for the outside geolocation service, so that a player can be made
  // on a machine without the internet. It asks no key, like the real one.
  server.Get("/json/", HttpServer::Work::Read, [this](const HttpRequest&, HttpResponse& res) {
    res.SetContent(Replies::Geo(settings_.countryCode, settings_.country), "application/json");
  });
}

std::string Routes::New(const HttpRequest& r) {
  FormReader f(r);
  const std::string uuid = f.NonEmptyText("uuid");
  NewPlayer p;
  p.name = f.ShownText("name");
  if (LevelLimits::CountChars(p.name) > kMaxNameChars) throw BadInput("too long: field 'name'");
  p.age = f.Int("age", 0, kMaxInt);
  p.dinotype = f.Int("dinotype", 0, kMaxInt);
  p.dinocolor = Upper(f.Text("dinocolor"));
  if (!IsHexColour(p.dinocolor)) throw BadInput("not six hexadecimal digits in field 'dinocolor'");
  // Other children read the country in the friend dialog: it is held to a level's rules.
  p.countrycode = f.ShownText("countrycode");
  if (!p.countrycode.empty() &&
      (p.countrycode.size() != 2 || !std::isalpha(static_cast<unsigned char>(p.countrycode[0])) ||
       !std::isalpha(static_cast<unsigned char>(p.countrycode[1]))))
    throw BadInput("not a two-letter country code in field 'countrycode'");
  p.country = f.ShownText("country");
  if (LevelLimits::CountChars(p.country) > kMaxNameChars || !LevelText::Allowed(p.country, contacts_))
    throw BadInput("not a country's name in field 'country'");
  const std::string typed = f.ShownText("test");
  if (!NameLetters::Valid(typed)) throw BadInput("a name is 1 to 12 letters, with no digits, spaces or symbols");
  if (!DinoEndings::Joining(typed, p.name))
    throw BadInput("the name must be the typed name and a dinosaur's ending");
  if (contacts_.Holds(typed)) throw BadInput("names can't hold contact details");
  if (filter_.IsBlocked(typed) || filter_.IsBlocked(p.name)) return kSwear;
  for (;;) {
    const std::string id = ids_.Next();
    const std::string publicid = ids_.Next();
    if (store_.CreatePlayer(id, publicid, p, uuid)) {
      guard_.PlayerMade(id);
      return id;
    }
  }
}

std::string Routes::Users(const HttpRequest& r) {
  FormReader f(r);
  const std::string uuid = f.DeviceId("uuid");
  // The reply holds secret codes: asking about devices is guessing like any other.
  access_.CheckNotBlocked(r);
  auto players = store_.DevicePlayers(uuid);
  if (players.empty()) access_.Failed(r);
  return Replies::Users(players);
}

void Routes::ShowOwnLikes(const Player& p, std::vector<LevelData>& levels) {
  std::vector<std::string> ids;
  for (const auto& l : levels) ids.push_back(l.levelid);
  const auto liked = store_.LikedAmong(p.id, ids);
  for (auto& l : levels)
    if (std::find(liked.begin(), liked.end(), l.levelid) != liked.end()) l.likeslist = {p.publicid};
}

void Routes::ShowOwnLikes(const HttpRequest& r, std::vector<LevelData>& levels) {
  if (levels.empty()) return;
  if (const auto viewer = Viewer(r)) ShowOwnLikes(*viewer, levels);
}

std::string Routes::User(const HttpRequest& r) {
  const Player p = Me(r);
  const bool renamed = safety_.TakeRenamed(p.id);
  auto levels = Shown(store_.LevelsBy(p.id));
  ShowOwnLikes(p, levels);
  return Replies::Profile(p, store_.FollowingIds(p.id), store_.FollowerIds(p.id), levels, renamed);
}

std::string Routes::Remove(const HttpRequest& r) {
  FormReader f(r);
  const std::string uuid = f.NonEmptyText("uuid");
  const Player p = Me(r);
  // Only the link goes: the player and everything they made stay.
  store_.UnlinkDevice(uuid, p.id);
  return kOk;
}

std::string Routes::Allocate(const HttpRequest& r) {
  FormReader f(r);
  const std::string uuid = f.NonEmptyText("uuid");
  const std::string id = f.Text("id");
  // TryActing gives an empty result where Me would end the request, so a code that finds no player
  // is answered with the word Error. The && keeps LinkDevice from running without a player.
  const auto p = access_.TryActing(r, id);
  return p && store_.LinkDevice(uuid, p->id) ? kOk : kError;
}

std::string Routes::SetSchool(const HttpRequest& r) {
  FormReader f(r);
  const std::string school = f.ShownText("school");
  if (!schools_.Allows(school)) throw BadInput("not a school on the list in field 'school'");
  const Player p = Me(r);
  store_.SetSchool(p.id, school);
  return kOk;
}

std::string Routes::AddLevel(const HttpRequest& r) {
  FormReader f(r);
  const Player creator = Me(r);
  LevelData l;
  l.userid = creator.id;
  l.playername = creator.look.name;  // the stored name, not whatever was posted
  l.timestables = f.IntList("timestables", 1, 12);
  l.problemtime = f.Int("problemtime", 1, kMaxInt);
  l.problemtypes = f.Int("problemtypes", 1, kMaxInt);
  l.lives = f.Int("lives", 1, kMaxInt);
  l.levelname = f.ShownText("levelname");
  if (l.levelname.empty()) throw BadInput("empty field 'levelname'");
  l.leveldescription = f.ShownText("leveldescription");
  l.theme = f.Int("theme", 0, kMaxInt);
  l.calc = f.Int("calc", 0, kMaxInt);
  l.keys = f.Int("keys", 0, kMaxInt);
  f.Text("playername");  // sent by the game, not used: checked so a bad form is refused whole
  l.timestamp = f.Int64("timestamp", 0, INT64_MAX);
  LevelLimits::Check(l);
  if (!LevelText::Allowed(l.levelname, contacts_) || !LevelText::Allowed(l.leveldescription, contacts_))
    throw BadInput(LevelText::kRefusal);
  if (filter_.IsBlocked(l.levelname) || filter_.IsBlocked(l.leveldescription)) return kSwear;
  for (;;) {
    l.levelid = ids_.Next();
    if (store_.CreateLevel(l, Now())) {
      l.userid = creator.publicid;  // stored by secret code, shown by public id
      return Replies::Level(l);
    }
  }
}

std::string Routes::LevelsPage(const HttpRequest& r) {
  FormReader f(r);
  const std::int64_t page = f.Int64("page", 0, INT64_MAX / kPageSize);
  const std::string sortby = f.Text("sortby");
  LevelOrder order;
  if (sortby == "playcount") {
    order = LevelOrder::PlayCount;
  } else if (sortby == "likescount") {
    order = LevelOrder::LikesCount;
  } else if (sortby == "timestamp") {
    order = LevelOrder::Timestamp;
  } else {
    throw BadInput("unknown sort key in field 'sortby'");
  }
  if (ClassOnly()) return ClassLevels(r, order, page);
  auto levels = Shown(store_.LevelsPage(order, page, kPageSize));
  ShowOwnLikes(r, levels);
  return Replies::Levels(levels);
}

std::string Routes::Level(const HttpRequest& r) {
  FormReader f(r);
  const std::string id = f.NonEmptyText("id");
  // Without a page asked for, only the asking player's own like.
  const std::string likespage = f.OptionalText("likespage");
  const int page = likespage.empty() ? -1 : f.Int("likespage", 0, INT_MAX / kLikesPageSize);
  std::vector<LevelData> l;
  if (auto found = store_.FindLevel(id)) l.push_back(std::move(*found));
  if (l.empty() || safety_.HiddenLevels().count(id)) throw BadInput("unknown level '" + id + "'");
  if (page >= 0) l[0].likeslist = store_.Likers(id, page, kLikesPageSize);
  else ShowOwnLikes(r, l);
  return Replies::Level(l[0]);
}

std::string Routes::Like(const HttpRequest& r) {
  FormReader f(r);
  const std::string levelid = f.NonEmptyText("levelid");
  // The level id is read first, so a form without it is refused before the player is looked up.
  const Player p = Me(r, "playerid");
  if (!store_.ToggleLike(levelid, p.id)) throw BadInput("unknown level");
  return kOk;
}

std::string Routes::Save(const HttpRequest& r) {
  FormReader f(r);
  SaveInput in;
  // The fields read and not kept below (name, score, levelcreator) are sent by the game, not
  // used: the total is the server's to keep and the player is the one the code names. They are
  // still checked so a bad form is refused whole. The time stamp only tells how old a result is.
  f.NonEmptyText("id");
  f.Text("name");
  f.Int("score", INT_MIN, INT_MAX);
  in.levelid = f.Text("levelid");
  f.Text("levelcreator");
  // The game never lets a level score fall below 0.
  in.levelscore = f.Int("levelscore", 0, INT_MAX);
  in.playMillis = static_cast<std::int64_t>(f.Decimal("playtime", 0.0, kMaxPlaySeconds) * 1000.0 + 0.5);
  const std::int64_t stamp = f.Int64("timestamp", 0, INT64_MAX);
  // Sent by the game with every result, so a result sent again counts once.
  in.resultId = r.HasParam("resultid") ? f.NonEmptyText("resultid") : "";
  if (in.resultId.size() > kMaxResultId) throw BadInput("result id longer than 64 in field 'resultid'");
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    const auto c = f.GridRow("corrects" + n);
    const auto w = f.GridRow("incorrects" + n);
    const auto t = f.GridRow("correcttimes" + n);
    for (int j = 0; j < 12; ++j) {
      const size_t k = static_cast<size_t>(i * 12 + j);
      in.grids.corrects[k] = c[static_cast<size_t>(j)];
      in.grids.incorrects[k] = w[static_cast<size_t>(j)];
      in.grids.correcttimes[k] = t[static_cast<size_t>(j)];
    }
  }
  const Player p = Me(r);
  in.playerId = p.id;
  // A result sent again after its reply was lost: answered as the first time, before any check
  // or count that would take it for a new one.
  if (!in.resultId.empty())
    if (auto earlier = store_.SavedReply(p.id, in.resultId)) return *earlier;
  guard_.Count(p.id, ResultGuard::Kind::Level);
  const std::int64_t now = guard_.NowSeconds();
  // The checks and the play's booking on the player's clock run inside the save's own unit
  // of work, before anything is written: a refused save leaves nothing behind.
  in.clock = guard_.Clock(stamp);
  in.check = [&](std::optional<int> lives, bool playFits) {
    ResultChecks::Stamp(stamp, now);
    ResultChecks::Level(in, lives.value_or(LevelLimits::kMaxLives));
    if (!playFits) throw BadInput(ResultGuard::kNoTimeForPlay);
  };
  in.replyFor = [](const SaveResult& saved) { return Replies::SaveData(saved); };
  auto result = guard_.Checked(p.id, [&] { return store_.Save(in, now); });
  if (!result) throw BadInput("unknown player");
  return result->reply;
}

std::string Routes::Stats(const HttpRequest& r) {
  const Player p = Me(r);
  auto s = store_.Stats(p.id);
  // A player without stats gets the word Missing with a normal status, not an error.
  return s ? Replies::Stats(*s) : kMissing;
}

std::string Routes::GetFriend(const HttpRequest& r) {
  FormReader f(r);
  const Player p = access_.Named(f.NonEmptyText("id"));
  if (ClassOnly()) {
    const auto viewer = Viewer(r);
    if (!viewer || !Sees(*viewer, p)) throw BadInput("unknown player");
  }
  auto levels = Shown(store_.LevelsBy(p.id));
  ShowOwnLikes(r, levels);
  return Replies::Friend(p, levels);
}

namespace {
// The reply to a follow or an unfollow.
std::string FollowReply(FollowResult result) {
  // There is no default, so a compiler can warn when a new FollowResult is left out. UnknownPlayer
  // leaves the switch for the throw below, which also catches a value outside the enum.
  switch (result) {
    case FollowResult::Done:
      return kOk;
    case FollowResult::Self:
      throw BadInput("a player cannot follow themself");
    case FollowResult::UnknownPlayer:
      break;
  }
  throw BadInput("unknown player");
}
}  // namespace

std::string Routes::AddFriend(const HttpRequest& r) {
  FormReader f(r);
  const std::string friendid = f.NonEmptyText("friendid");
  const Player me = Me(r);
  const Player other = access_.Named(friendid);
  if (safety_.Blocks(other.id, me.id)) throw BadInput("this player cannot be followed");
  // Outside a class, friends are made by swapping friend codes in person.
  if (ClassOnly() && !Classmates(me.id).count(other.id))
    throw BadInput("only a classmate can be followed here: swap friend codes instead");
  return FollowReply(store_.Follow(me.id, other.id));
}

std::string Routes::RemoveFriend(const HttpRequest& r) {
  FormReader f(r);
  const std::string friendid = f.NonEmptyText("friendid");
  const Player me = Me(r);
  return FollowReply(store_.Unfollow(me.id, access_.Named(friendid).id));
}

std::string Routes::AddFriendFromCode(const HttpRequest& r) {
  FormReader f(r);
  const std::string code = Upper(f.Text("friendid"));
  const Player p = Me(r);
  // The game sends the friend code as typed; codes are upper case, so a
  // child's lower-case typing still finds the friend. A miss is a guess too.
  const auto other = store_.FindPlayerByPublicId(code);
  if (other && safety_.Blocks(other->id, p.id)) return kFailure;
  if (other) return store_.Follow(p.id, other->id) == FollowResult::Done ? kOk : kFailure;
  access_.Failed(r);
  return kFailure;
}

std::string Routes::GlobalLeaderboard(const HttpRequest& r) {
  if (ClassOnly()) return ClassBoard(r);
  return Replies::Leaderboard(store_.TopPlayers(kLeaderboardSize));
}

std::string Routes::FriendsLeaderboard(const HttpRequest& r) {
  const Player p = Me(r);
  return Replies::Leaderboard(store_.Following(p.id));
}

std::string Routes::FollowedBy(const HttpRequest& r) {
  const Player p = Me(r);
  return Replies::Leaderboard(store_.Followers(p.id));
}

std::string Routes::NewsFeed(const HttpRequest& r) {
  const Player p = Me(r);
  auto news = store_.NewsFor(p.id, kFeedSize);
  const auto hidden = safety_.HiddenLevels();
  std::erase_if(news, [&](const NewsEvent& e) { return hidden.count(e.levelid) > 0; });
  return Replies::Feed(news);
}

std::string Routes::Answers(const HttpRequest& r) {
  FormReader f(r);
  AnswerBatch b;
  b.playerId = Me(r).id;
  b.batchId = f.NonEmptyText("batch");
  if (b.batchId.size() > 64) throw BadInput("batch id longer than 64 in field 'batch'");
  const std::int64_t stamp = f.Int64("timestamp", 0, INT64_MAX);
  std::string why;
  auto answers = facts::AnswerText::Parse(f.Text("answers"), &why);
  if (!answers) throw BadInput(why + " in field 'answers'");
  b.answers = std::move(*answers);
  guard_.Count(b.playerId, ResultGuard::Kind::Answers);
  if (store_.BatchKept(b.playerId, b.batchId)) return Facts(r);
  const std::int64_t now = guard_.NowSeconds();
  const std::int64_t millis = guard_.Checked(b.playerId, [&] {
    ResultChecks::Stamp(stamp, now);
    return ResultChecks::Answers(b.answers);
  });
  // Answers kept on a device while offline count on the day they were given; a device clock a
  // little ahead does not date them in the future.
  b.at = std::min(stamp, now);
  auto booking = guard_.Book(b.playerId, millis, stamp);
  auto book = store_.RecordAnswers(b);
  if (!book) throw BadInput("unknown player");
  booking.Keep();
  return facts::FactBookJson::Write(*book);
}

std::string Routes::Facts(const HttpRequest& r) {
  const std::string id = Me(r).id;
  auto book = store_.Facts(id);
  if (!book) throw BadInput("unknown player");
  return facts::FactBookJson::Write(*book);
}

std::string Routes::SetFluency(const HttpRequest& r) {
  FormReader f(r);
  const int seconds = f.Int("seconds", 0, facts::FactBook::kMaxFluencySeconds);
  const std::string id = Me(r).id;
  if (!facts::FactBook::ValidFluencySeconds(seconds)) throw BadInput("fluency time must be 0 or 2 to 10 seconds");
  if (!store_.SetFluency(id, seconds)) throw BadInput("unknown player");
  return kOk;
}

std::string Routes::CheckResult(const HttpRequest& r) {
  const Player p = Me(r);
  guard_.Count(p.id, ResultGuard::Kind::Check);
  CheckInput in = guard_.Checked(p.id, [&] { return CheckForm::Read(r); });
  in.playerId = p.id;
  // A result sent again (its reply was lost) is answered as the first time.
  if (store_.CheckKept(p.id, in.checkId)) return kOk;
  const std::int64_t now = guard_.NowSeconds();
  const std::int64_t millis = guard_.Checked(p.id, [&] {
    ResultChecks::Stamp(in.timestamp, now);
    return ResultChecks::Check(in);
  });
  auto booking = guard_.Book(p.id, millis, in.timestamp);
  const CheckSaved saved = store_.SaveCheck(in);
  if (saved == CheckSaved::UnknownPlayer) throw BadInput("unknown player");
  if (saved == CheckSaved::Kept) booking.Keep();
  return kOk;
}

std::string Routes::CheckHistory(const HttpRequest& r) {
  const Player p = Me(r);
  return Replies::CheckHistory(store_.CheckHistory(p.id, kCheckHistorySize));
}

}  // namespace brontix::server

namespace brontix::server {

std::string Routes::DeletePlayer(const HttpRequest& r) {
  FormReader f(r);
  const std::string uuid = f.NonEmptyText("uuid");
  // Asked again after a reply that was lost on its way: the deletion is done, and says so
  // (a miss still counts against guessing, as any unknown code does). A public id is no code.
  const std::string code = f.NonEmptyText("id");
  if (!access_.TryActing(r, code)) {
    if (store_.FindPlayerByPublicId(code)) throw BadInput("unknown player");
    return kGone;
  }
  const Player p = Me(r);
  // Only from a device the player is on: a code read over a shoulder is not enough, and nor is
  // a device linked with it a moment ago. The device the player was made on counts from the start.
  const auto linked = store_.LinkedAt(uuid, p.id);
  if (!linked) {
    access_.Failed(r);
    throw BadInput("this device is not linked to the player");
  }
  if (*linked > 0 && Now() - *linked < kNewLinkSeconds) throw BadInput(kTooNewToDelete);
  store_.DeletePlayer(p.id);
  if (portal_) portal_->PlayerDeleted(p.id);
  return kOk;
}

}  // namespace brontix::server
