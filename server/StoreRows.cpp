#include "server/StoreRows.h"

#include "server/CheckLists.h"
#include "server/StoreText.h"

namespace brontix::server {

// The official creator is no player and keeps its id; a creator who is gone shows as
// nobody rather than as a code.
const char* const StoreRows::kLevelColumns =
    "id, CASE WHEN userid = 'XAWLNJIT' THEN userid "
    "ELSE COALESCE((SELECT publicid FROM players WHERE players.id = levels.userid), '') END, "
    "levelname, leveldescription, playername, timestables, problemtypes, problemtime, lives, "
    "theme, calc, keys, playcount, likescount, timestamp, topname, topscore, "
    "(SELECT publicid FROM players WHERE players.id = levels.topid)";

const char* const StoreRows::kPlayerColumns =
    "id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, playmillis, rpglevel, school, seen";

const char* const StoreRows::kLeaderColumns =
    "p.publicid, p.name, p.score, p.countrycode, p.rpglevel, "
    "(SELECT COUNT(*) FROM follows x WHERE x.followee = p.id), "
    "(SELECT COUNT(*) FROM follows y WHERE y.follower = p.id)";

LevelData StoreRows::Level(const SqlRows::Row& q) {
  LevelData l;
  l.levelid = q.Text(0);
  l.userid = q.Text(1);
  l.levelname = q.Text(2);
  l.leveldescription = q.Text(3);
  l.playername = q.Text(4);
  l.timestables = StoreText::DecodeTables(q.Text(5));
  l.problemtypes = q.Int(6);
  l.problemtime = q.Int(7);
  l.lives = q.Int(8);
  l.theme = q.Int(9);
  l.calc = q.Int(10);
  l.keys = q.Int(11);
  l.playcount = q.Int(12);
  l.likescount = q.Int(13);
  l.timestamp = q.Int64(14);
  l.topscore.name = q.OptText(15);
  l.topscore.score = q.Int(16);
  l.topscore.id = q.OptText(17);
  return l;
}

Player StoreRows::PlayerOf(const SqlRows::Row& q, int first) {
  Player p;
  p.id = q.Text(first);
  p.publicid = q.Text(first + 1);
  p.look.name = q.Text(first + 2);
  p.look.age = q.Int(first + 3);
  p.look.dinotype = q.Int(first + 4);
  p.look.dinocolor = q.Text(first + 5);
  p.look.countrycode = q.Text(first + 6);
  p.look.country = q.Text(first + 7);
  p.score = q.Int(first + 8);
  p.playMillis = q.Int64(first + 9);
  p.rpglevel = q.Int(first + 10);
  p.school = q.OptText(first + 11);
  p.seen = q.Int64(first + 12);
  return p;
}

std::vector<LeaderRow> StoreRows::Leaders(const SqlRows& rows) {
  std::vector<LeaderRow> out;
  for (const auto q : rows) {
    LeaderRow r;
    r.id = q.Text(0);
    r.name = q.Text(1);
    r.score = q.Int(2);
    r.countrycode = q.Text(3);
    r.rpglevel = q.Int(4);
    r.followers = q.Int(5);
    r.following = q.Int(6);
    out.push_back(std::move(r));
  }
  return out;
}

NewsEvent StoreRows::News(const SqlRows::Row& q) {
  NewsEvent e;
  e.type = q.Text(0) == "TOPSCORE" ? NewsType::TopScore : NewsType::NewLevel;
  e.levelid = q.Text(1);
  e.levelname = q.Text(2);
  e.playername = q.Text(3);
  e.score = q.Int(4);
  e.timestamp = q.Int64(5);
  return e;
}

std::vector<LevelData> StoreRows::Levels(const SqlRows& rows) {
  std::vector<LevelData> out;
  for (const auto r : rows) out.push_back(Level(r));
  return out;
}

std::optional<LevelData> StoreRows::LoadLevel(SqlSession& s, const std::string& levelid) {
  const auto rows = s.Run(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE id = ?", {levelid});
  if (rows.empty()) return std::nullopt;
  return Level(rows.front());
}

std::optional<Player> StoreRows::LoadPlayer(SqlSession& s, const char* column, const std::string& value) {
  // The column comes from two fixed names in the store, never from a request.
  const auto rows = s.Run(std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + column + " = ?", {value});
  if (rows.empty()) return std::nullopt;
  return PlayerOf(rows.front());
}

bool StoreRows::PlayerExists(SqlSession& s, const std::string& id) {
  return !s.Run("SELECT 1 FROM players WHERE id = ?", {id}).empty();
}

bool StoreRows::LockPlayer(SqlSession& s, const std::string& id) {
  return !s.Run(std::string("SELECT 1 FROM players WHERE id = ?") + s.Dialect().LockRows(), {id}).empty();
}

bool StoreRows::IdTaken(SqlSession& s, const std::string& id) {
  return !s.Run("SELECT 1 FROM players WHERE id = ?1 OR publicid = ?1", {id}).empty();
}

std::optional<PlayStats> StoreRows::LoadStats(SqlSession& s, const std::string& id) {
  const auto st = StatsStatement(id);
  return StatsOf(s.Run(st.sql, st.values));
}

SqlStatement StoreRows::StatsStatement(const std::string& id) {
  return {"SELECT corrects, incorrects, correcttimes FROM stats WHERE playerid = ?", {id}};
}

std::optional<PlayStats> StoreRows::StatsOf(const SqlRows& rows) {
  if (rows.empty()) return std::nullopt;
  return StatsOf(rows.front(), 0);
}

PlayStats StoreRows::StatsOf(const SqlRows::Row& row, int first) {
  PlayStats st;
  st.corrects = StoreText::DecodeGrid(row.Text(first));
  st.incorrects = StoreText::DecodeGrid(row.Text(first + 1));
  st.correcttimes = StoreText::DecodeGrid(row.Text(first + 2));
  return st;
}

void StoreRows::KeepStats(SqlSession& s, const std::string& id, const PlayStats& st) {
  s.Send("INSERT INTO stats(playerid, corrects, incorrects, correcttimes) VALUES(?, ?, ?, ?) "
        "ON CONFLICT(playerid) DO UPDATE SET corrects = excluded.corrects, incorrects = excluded.incorrects, "
        "correcttimes = excluded.correcttimes",
        {id, StoreText::EncodeGrid(st.corrects), StoreText::EncodeGrid(st.incorrects),
         StoreText::EncodeGrid(st.correcttimes)});
}

PlayStats StoreRows::AddToStats(SqlSession& s, const std::string& id, const PlayStats& add) {
  PlayStats st = LoadStats(s, id).value_or(PlayStats{});
  StoreText::AddInto(st.corrects, add.corrects);
  StoreText::AddInto(st.incorrects, add.incorrects);
  StoreText::AddInto(st.correcttimes, add.correcttimes);
  KeepStats(s, id, st);
  return st;
}

std::vector<SqlStatement> StoreRows::BookPlay(const std::string& playerId, std::int64_t millis, std::int64_t now,
                                             std::int64_t latest, std::int64_t unknown) {
  // Only for a player who is there: a save for nobody books nothing.
  return {{"INSERT INTO play_clocks(playerid, until) SELECT id, ? FROM players WHERE id = ? ON CONFLICT DO NOTHING",
           {unknown, playerId}},
          // One statement: two results of the player at once cannot both take the same time.
          {"UPDATE play_clocks SET until = CASE WHEN until + ?1 > ?2 THEN until + ?1 ELSE ?2 END "
           "WHERE playerid = ?3 AND until + ?1 <= ?4",
           {millis, now, playerId, latest}}};
}

void StoreRows::AddNews(SqlSession& s, const std::string& actor, const char* type, const std::string& levelid,
                        int score, std::int64_t now) {
  s.Send("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, ?, ?, ?, ?)",
         {actor, type, levelid, score, now});
  // More go than come, so a backlog drains; a few at a time, so no write waits on it.
  s.Send("DELETE FROM news WHERE seq IN (SELECT seq FROM news WHERE timestamp < ? ORDER BY timestamp LIMIT 8)",
         {now - kKeepNewsSeconds});
}

std::vector<CheckRecord> StoreRows::LoadChecks(SqlSession& s, const std::string& id, int limit) {
  const auto rows = s.Run(
      "SELECT checkid, timestamp, score, questions, answers, times, arrangements FROM "
      "(SELECT * FROM checks WHERE playerid = ? ORDER BY seq DESC LIMIT ?) AS latest ORDER BY seq",
      {id, limit});
  std::vector<CheckRecord> out;
  for (const auto q : rows) {
    CheckRecord r;
    r.checkId = q.Text(0);
    r.timestamp = q.Int64(1);
    r.score = q.Int(2);
    r.answers = CheckLists{q.Text(3), q.Text(4), q.Text(5)}.Answers();
    r.arrangements = CheckLists::Names(q.Text(6));
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace brontix::server
