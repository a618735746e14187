/*
 * Keeps the game's players, devices, levels, likes, follows, statistics, facts, checks and news in
 * one SQLite file. Changes run as units on the writer, where a check and the write that depends on
 * it stay together; look-ups borrow a pooled connection, with a transaction where several queries
 * must agree. Shared column lists feed row readers that go by column number. Players are keyed by
 * a secret code, which the level, follow and leader queries turn into a public id. Opening runs
 * the outstanding migrations first, and CreateLevel, ToggleLike and Save tell anchors_ after the
 * commit that the level order may have moved.
 */
#include "server/SqliteStore.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <stdexcept>

#include "server/CheckLists.h"
#include "server/FactTable.h"
#include "server/IdGenerator.h"
#include "server/StoreText.h"
#include "server/Levelling.h"

namespace brontix::server {
namespace {

using Query = SqliteConnection::Query;

// Runs on the writer through OpenWriter and on each reader through the pool. WAL mode is
// remembered by the file, but the other two settings belong to a connection and would be missing
// on one that skipped this.
void Setup(SqliteConnection& c) {
  c.Exec("PRAGMA journal_mode=WAL");
  // FULL: a commit is synced before the reply goes out, so an answered save
  // survives a crash of the machine, not only of the process.
  c.Exec("PRAGMA synchronous=FULL");
  // SQLite does not enforce REFERENCES unless a connection asks for it. With it on, a row naming
  // an unknown player is refused, and RemovePlayer has to delete in a fixed order.
  c.Exec("PRAGMA foreign_keys=ON");
}

// Each step takes the schema from the version before it to its own number.
const char* const kMigrations[] = {
    // 1: the first schema.
    R"SQL(
CREATE TABLE players(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  age INTEGER NOT NULL,
  dinotype INTEGER NOT NULL,
  dinocolor TEXT NOT NULL,
  countrycode TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  playmillis INTEGER NOT NULL DEFAULT 0,
  rpglevel INTEGER NOT NULL DEFAULT 1,
  school TEXT,
  created INTEGER NOT NULL
);
CREATE INDEX players_by_score ON players(score DESC, id);
CREATE TABLE devices(
  seq INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL,
  playerid TEXT NOT NULL REFERENCES players(id),
  UNIQUE(uuid, playerid)
);
CREATE TABLE levels(
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  userid TEXT NOT NULL,
  levelname TEXT NOT NULL,
  leveldescription TEXT NOT NULL,
  playername TEXT NOT NULL,
  timestables TEXT NOT NULL,
  problemtypes INTEGER NOT NULL,
  problemtime INTEGER NOT NULL,
  lives INTEGER NOT NULL,
  theme INTEGER NOT NULL,
  calc INTEGER NOT NULL,
  keys INTEGER NOT NULL,
  playcount INTEGER NOT NULL DEFAULT 0,
  likescount INTEGER NOT NULL DEFAULT 0,
  timestamp INTEGER NOT NULL,
  topname TEXT,
  topscore INTEGER NOT NULL DEFAULT 0,
  topid TEXT
);
CREATE INDEX levels_by_playcount ON levels(playcount DESC, seq DESC);
CREATE INDEX levels_by_likescount ON levels(likescount DESC, seq DESC);
CREATE INDEX levels_by_timestamp ON levels(timestamp DESC, seq DESC);
CREATE INDEX levels_by_user ON levels(userid, seq);
CREATE TABLE likes(
  seq INTEGER PRIMARY KEY,
  levelid TEXT NOT NULL REFERENCES levels(id),
  playerid TEXT NOT NULL REFERENCES players(id),
  UNIQUE(levelid, playerid)
);
CREATE TABLE follows(
  seq INTEGER PRIMARY KEY,
  follower TEXT NOT NULL REFERENCES players(id),
  followee TEXT NOT NULL REFERENCES players(id),
  UNIQUE(follower, followee)
);
CREATE INDEX follows_by_followee ON follows(followee);
CREATE TABLE stats(
  playerid TEXT PRIMARY KEY REFERENCES players(id),
  corrects TEXT NOT NULL,
  incorrects TEXT NOT NULL,
  correcttimes TEXT NOT NULL
);
CREATE TABLE news(
  seq INTEGER PRIMARY KEY,
  actor TEXT NOT NULL REFERENCES players(id),
  type TEXT NOT NULL,
  levelid TEXT NOT NULL,
  score INTEGER NOT NULL,
  timestamp INTEGER NOT NULL
);
CREATE INDEX news_by_actor ON news(actor, seq);
)SQL",
    // 2: a public id beside each secret code (filled in by FillPublicIds), and
    // when each player was last seen.
    R"SQL(
ALTER TABLE players ADD COLUMN publicid TEXT;
ALTER TABLE players ADD COLUMN seen INTEGER NOT NULL DEFAULT 0;
UPDATE players SET seen = created;
CREATE INDEX players_by_seen ON players(seen);
CREATE INDEX levels_by_topid ON levels(topid);
CREATE INDEX likes_by_player ON likes(playerid);
)SQL",
    // 3: tables check results; answers, times and questions as comma lists in question order.
    R"SQL(
CREATE TABLE checks(
  seq INTEGER PRIMARY KEY,
  playerid TEXT NOT NULL REFERENCES players(id),
  checkid TEXT NOT NULL,
  timestamp INTEGER NOT NULL,
  score INTEGER NOT NULL,
  questions TEXT NOT NULL,
  answers TEXT NOT NULL,
  times TEXT NOT NULL,
  UNIQUE(playerid, checkid)
);
)SQL",
    // 4: fact states, a row per fact a player has met, the player's fluency time, and the
    // answer batches already counted.
    R"SQL(
CREATE TABLE facts(
  playerid TEXT NOT NULL REFERENCES players(id),
  fact INTEGER NOT NULL,
  box INTEGER NOT NULL,
  due INTEGER NOT NULL,
  fastdays TEXT NOT NULL,
  recent TEXT NOT NULL,
  PRIMARY KEY(playerid, fact)
);
CREATE TABLE fluency(
  playerid TEXT PRIMARY KEY REFERENCES players(id),
  ms INTEGER NOT NULL
);
CREATE TABLE answerbatches(
  playerid TEXT NOT NULL REFERENCES players(id),
  batchid TEXT NOT NULL,
  PRIMARY KEY(playerid, batchid)
);
)SQL",
};
// The constructor indexes the steps up to kSchemaVersion, so a version raised without its step
// would read past the array, and a step added without raising it would never run.
static_assert(std::size(kMigrations) == SqliteStore::kSchemaVersion);

// Creators and top scorers are stored by secret code and read out by public id.
// The official creator is no player and keeps its id; a creator who is gone
// shows as nobody rather than as a code.
constexpr const char* kLevelColumns =
    "id, CASE WHEN userid = 'XAWLNJIT' THEN userid "
    "ELSE COALESCE((SELECT publicid FROM players WHERE players.id = levels.userid), '') END, "
    "levelname, leveldescription, playername, timestables, problemtypes, problemtime, lives, "
    "theme, calc, keys, playcount, likescount, timestamp, topname, topscore, "
    "(SELECT publicid FROM players WHERE players.id = levels.topid)";

// The numbers are positions in kLevelColumns; a column put in the middle there shifts every one
// after it. userid and topscore.id arrive already turned into public ids, and the top score's name
// and id are empty optionals when the column is NULL.
LevelData ReadLevelRow(const Query& q) {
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

// Appends public ids in the order the likes were given. The list is not cleared first, so the
// level must be freshly read, with its levelid set.
void FillLikes(SqliteConnection& c, LevelData& l) {
  auto q = c.Prepare(
      "SELECT p.publicid FROM likes k JOIN players p ON p.id = k.playerid WHERE k.levelid = ? ORDER BY k.seq");
  q.Bind(1, l.levelid);
  while (q.Step()) l.likeslist.push_back(q.Text(0));
}

std::optional<LevelData> LoadLevel(SqliteConnection& c, const std::string& levelid) {
  auto q = c.Prepare(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE id = ?");
  q.Bind(1, levelid);
  if (!q.Step()) return std::nullopt;
  LevelData l = ReadLevelRow(q);
  FillLikes(c, l);
  return l;
}

// Expects a bound query over kLevelColumns. The likes take one further query per level, so callers
// hold a transaction to keep likescount and likeslist from the same moment.
std::vector<LevelData> LoadLevels(SqliteConnection& c, Query& q) {
  std::vector<LevelData> out;
  while (q.Step()) out.push_back(ReadLevelRow(q));
  for (auto& l : out) FillLikes(c, l);
  return out;
}

// The writing methods call this inside their own unit, so the player cannot be deleted between the
// answer and the write that relies on it.
bool PlayerExists(SqliteConnection& c, const std::string& id) {
  auto q = c.Prepare("SELECT 1 FROM players WHERE id = ?");
  q.Bind(1, id);
  return q.Step();
}

// Reads the first column to the end; the caller has already bound the values, and the query's
// ORDER BY sets the order.
std::vector<std::string> LoadIds(Query& q) {
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

// Takes a secret code and gives public ids, in the order the player began to follow them.
std::vector<std::string> FolloweePublicIds(SqliteConnection& c, const std::string& id) {
  auto q = c.Prepare(
      "SELECT p.publicid FROM follows f JOIN players p ON p.id = f.followee WHERE f.follower = ? ORDER BY f.seq");
  q.Bind(1, id);
  return LoadIds(q);
}

std::vector<std::string> FollowerPublicIds(SqliteConnection& c, const std::string& id) {
  auto q = c.Prepare(
      "SELECT p.publicid FROM follows f JOIN players p ON p.id = f.follower WHERE f.followee = ? ORDER BY f.seq");
  q.Bind(1, id);
  return LoadIds(q);
}

// Secret codes and public ids share one namespace.
bool IdTaken(SqliteConnection& c, const std::string& id) {
  auto q = c.Prepare("SELECT 1 FROM players WHERE id = ?1 OR publicid = ?1");
  q.Bind(1, id);
  return q.Step();
}

// Players from before step 2 have no public id, and this gives each of them one. On later starts
// the list is empty and nothing changes. The unique index does not mind the rows still waiting,
// since SQLite allows many NULLs in one.
void FillPublicIds(SqliteConnection& c) {
  // First, so that each look-up below is an index search, not a scan.
  c.Exec("CREATE UNIQUE INDEX IF NOT EXISTS players_by_publicid ON players(publicid)");
  std::vector<std::string> missing;
  {
    // The ids are gathered first so that the updates below do not change the column this query is
    // selecting on.
    auto q = c.Prepare("SELECT id FROM players WHERE publicid IS NULL");
    while (q.Step()) missing.push_back(q.Text(0));
  }
  IdGenerator ids;
  for (const auto& id : missing) {
    std::string pub;
    // Draws again until the id is free. Ids given earlier in this loop count as taken too, because
    // IdTaken reads through the same connection that wrote them.
    do pub = ids.Next();
    while (IdTaken(c, pub));
    c.Prepare("UPDATE players SET publicid = ? WHERE id = ?").Bind(1, pub).Bind(2, id).Run();
  }
}

constexpr const char* kPlayerColumns =
    "id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, playmillis, rpglevel, school, seen";

// Positions follow kPlayerColumns. publicid can be read as plain text because the constructor
// fills it in for every row before the store is used, and CreatePlayer always sets it.
Player ReadPlayerRow(const Query& q) {
  Player p;
  p.id = q.Text(0);
  p.publicid = q.Text(1);
  p.look.name = q.Text(2);
  p.look.age = q.Int(3);
  p.look.dinotype = q.Int(4);
  p.look.dinocolor = q.Text(5);
  p.look.countrycode = q.Text(6);
  p.look.country = q.Text(7);
  p.score = q.Int(8);
  p.playMillis = q.Int64(9);
  p.rpglevel = q.Int(10);
  p.school = q.OptText(11);
  p.seen = q.Int64(12);
  return p;
}

std::optional<Player> LoadPlayer(SqliteConnection& c, const char* column, const std::string& value) {
  // The column comes from the two fixed names below, never from a request.
  auto q = c.Prepare(std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + column + " = ?");
  q.Bind(1, value);
  if (!q.Step()) return std::nullopt;
  return ReadPlayerRow(q);
}

// No row means the player has no counted answers yet; callers that add to the grids start from an
// empty PlayStats then.
std::optional<PlayStats> LoadStats(SqliteConnection& c, const std::string& id) {
  auto q = c.Prepare("SELECT corrects, incorrects, correcttimes FROM stats WHERE playerid = ?");
  q.Bind(1, id);
  if (!q.Step()) return std::nullopt;
  PlayStats s;
  s.corrects = StoreText::DecodeGrid(q.Text(0));
  s.incorrects = StoreText::DecodeGrid(q.Text(1));
  s.correcttimes = StoreText::DecodeGrid(q.Text(2));
  return s;
}

// The player's latest checks, oldest first; a limit of -1 takes them all.
std::vector<CheckRecord> LoadChecks(SqliteConnection& c, const std::string& id, int limit) {
  // The inner query picks the newest rows and the outer one turns them round. With seq 1 to 5 and
  // a limit of 2, it picks 5 and 4 and returns 4, 5. SQLite reads a negative LIMIT as no limit.
  auto q = c.Prepare(
      "SELECT checkid, timestamp, score, questions, answers, times FROM "
      "(SELECT * FROM checks WHERE playerid = ? ORDER BY seq DESC LIMIT ?) ORDER BY seq");
  q.Bind(1, id).Bind(2, limit);
  std::vector<CheckRecord> out;
  while (q.Step()) {
    CheckRecord r;
    r.checkId = q.Text(0);
    r.timestamp = q.Int64(1);
    r.score = q.Int(2);
    r.answers = CheckLists{q.Text(3), q.Text(4), q.Text(5)}.Answers();
    out.push_back(std::move(r));
  }
  return out;
}

// Adds the grids to the player's statistics (made on first use) and returns the new totals.
PlayStats AddToStats(SqliteConnection& c, const std::string& playerId, const PlayStats& add) {
  // The totals are read, added to and written back whole, so this must run inside one writer unit;
  // otherwise two additions could start from the same totals and one would be lost.
  PlayStats s = LoadStats(c, playerId).value_or(PlayStats{});
  StoreText::AddInto(s.corrects, add.corrects);
  StoreText::AddInto(s.incorrects, add.incorrects);
  StoreText::AddInto(s.correcttimes, add.correcttimes);
  c.Prepare("INSERT OR REPLACE INTO stats(playerid, corrects, incorrects, correcttimes) VALUES(?, ?, ?, ?)")
      .Bind(1, playerId)
      .Bind(2, StoreText::EncodeGrid(s.corrects))
      .Bind(3, StoreText::EncodeGrid(s.incorrects))
      .Bind(4, StoreText::EncodeGrid(s.correcttimes))
      .Run();
  return s;
}

// Must run inside a writer unit, since a half-removed player would leave lists and counts that
// disagree. The order matters twice over: rows found through another table go before that table's
// rows, and rows that refer to a level or player go before the row they name.
void RemovePlayer(SqliteConnection& c, const std::string& id) {
  // Likes on their levels and news about them go with the levels.
  c.Prepare("DELETE FROM likes WHERE levelid IN (SELECT id FROM levels WHERE userid = ?)").Bind(1, id).Run();
  // news.levelid has no foreign key, so SQLite would not object to events left behind. The
  // subquery finds them through levels and has to run while those rows still exist.
  c.Prepare("DELETE FROM news WHERE levelid IN (SELECT id FROM levels WHERE userid = ?)").Bind(1, id).Run();
  c.Prepare("DELETE FROM levels WHERE userid = ?").Bind(1, id).Run();
  // Their likes elsewhere: the counts follow the lists.
  std::vector<std::string> liked;
  {
    // Noted before the likes are deleted, as afterwards nothing tells which levels need a new
    // count. Likes on the player's own levels are already gone, so only other people's levels are
    // listed.
    auto q = c.Prepare("SELECT levelid FROM likes WHERE playerid = ?");
    q.Bind(1, id);
    liked = LoadIds(q);
  }
  c.Prepare("DELETE FROM likes WHERE playerid = ?").Bind(1, id).Run();
  for (const auto& l : liked)
    c.Prepare("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE levelid = ?1) WHERE id = ?1")
        .Bind(1, l)
        .Run();
  // A top score they hold on another level names them: it goes.
  c.Prepare("UPDATE levels SET topname = NULL, topscore = 0, topid = NULL WHERE topid = ?").Bind(1, id).Run();
  c.Prepare("DELETE FROM news WHERE actor = ?").Bind(1, id).Run();
  c.Prepare("DELETE FROM follows WHERE follower = ?1 OR followee = ?1").Bind(1, id).Run();
  c.Prepare("DELETE FROM stats WHERE playerid = ?").Bind(1, id).Run();
  FactTable::Remove(c, id);
  c.Prepare("DELETE FROM checks WHERE playerid = ?").Bind(1, id).Run();
  c.Prepare("DELETE FROM devices WHERE playerid = ?").Bind(1, id).Run();
  // Last, because devices, likes, follows, stats, news, checks and the fact tables all refer to
  // this row, and SQLite refuses the delete while one of them still does.
  c.Prepare("DELETE FROM players WHERE id = ?").Bind(1, id).Run();
}

// For queries that name the players table p. The first count is the people who follow p, the
// second the people p follows; LoadLeaders reads the columns by position.
constexpr const char* kLeaderColumns =
    "p.publicid, p.name, p.score, p.countrycode, p.rpglevel, "
    "(SELECT COUNT(*) FROM follows x WHERE x.followee = p.id), "
    "(SELECT COUNT(*) FROM follows y WHERE y.follower = p.id)";

std::vector<LeaderRow> LoadLeaders(Query& q) {
  std::vector<LeaderRow> out;
  while (q.Step()) {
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

// Waits for another process's lock only a few seconds, so a save fails with 503
// in good time instead of holding its caller.
constexpr int kLockWaitMillis = 3000;

// Used while the store is being constructed, so a file that opens read-only stops the store from
// coming into being at all.
std::unique_ptr<SqliteConnection> OpenWriter(const std::string& path) {
  auto c = std::make_unique<SqliteConnection>(path, kLockWaitMillis);
  // Better refused now than answering "listening" and losing every save.
  if (c->ReadOnly()) throw std::runtime_error("cannot write the database " + path);
  Setup(*c);
  return c;
}

}  // namespace

// Brings the schema up to date in one writer unit before the constructor returns, so no caller
// meets old tables. A file from a newer server is refused before anything in it is changed.
SqliteStore::SqliteStore(const std::string& path, int readers, bool groupCommit)
    : writer_(OpenWriter(path), groupCommit), pool_(path, readers, &Setup) {
  writer_.Run([&](SqliteConnection& c) {
    int version = 0;
    {
      // SQLite reports 0 for a file that never had a version set, so a new file runs all the
      // steps.
      auto q = c.Prepare("PRAGMA user_version");
      if (q.Step()) version = q.Int(0);
    }
    if (version > kSchemaVersion)
      throw std::runtime_error("database schema " + std::to_string(version) + " is newer than this server (" +
                               std::to_string(kSchemaVersion) + ")");
    // Entry v holds step v + 1: a file at version 2 runs entries 2 and 3, which are steps 3 and 4.
    for (int v = version; v < kSchemaVersion; ++v) c.Exec(kMigrations[v]);
    // After the steps, because the publicid column only exists from step 2 on.
    FillPublicIds(c);
    // Written every time: it is the write that proves the file and its folder take writes.
    c.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  });
}

bool SqliteStore::CreatePlayer(const std::string& id, const std::string& publicid, const NewPlayer& p,
                               const std::string& uuid) {
  // IdTaken could not catch this case, as neither id is stored yet and both would look free.
  if (id == publicid) return false;
  return writer_.Run([&](SqliteConnection& c) {
    // Each id is looked for among codes and public ids alike, so one player's public id can never
    // be another's secret code. Checked in the unit that inserts, so no other write can take the
    // id in between.
    if (IdTaken(c, id) || IdTaken(c, publicid)) return false;
    // Score, play time and level start from the column defaults and school stays NULL. strftime
    // gives whole seconds since 1970 as text, which the INTEGER columns store as numbers.
    c.Prepare(
         "INSERT INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, created, seen) "
         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, strftime('%s','now'), strftime('%s','now'))")
        .Bind(1, id)
        .Bind(2, publicid)
        .Bind(3, p.name)
        .Bind(4, p.age)
        .Bind(5, p.dinotype)
        .Bind(6, p.dinocolor)
        .Bind(7, p.countrycode)
        .Bind(8, p.country)
        .Run();
    // After the player's row, which the foreign key needs. One device may be linked to several
    // players, as only the pair is unique.
    c.Prepare("INSERT OR IGNORE INTO devices(uuid, playerid) VALUES(?, ?)").Bind(1, uuid).Bind(2, id).Run();
    return true;
  });
}

std::optional<Player> SqliteStore::FindPlayer(const std::string& id) {
  auto c = pool_.Reader();
  return LoadPlayer(*c, "id", id);
}

std::optional<Player> SqliteStore::FindPlayerByPublicId(const std::string& publicid) {
  auto c = pool_.Reader();
  return LoadPlayer(*c, "publicid", publicid);
}

void SqliteStore::Touch(const std::string& id, std::int64_t now) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("UPDATE players SET seen = ? WHERE id = ?").Bind(1, now).Bind(2, id).Run();
      });
}

// False means there was no such player and nothing was touched.
bool SqliteStore::DeletePlayer(const std::string& id) {
  return writer_.Run([&](SqliteConnection& c) {
    if (!PlayerExists(c, id)) return false;
    RemovePlayer(c, id);
    return true;
  });
}

// A player seen exactly at the given time stays, since the comparison is strict. Returns the
// secret codes of those removed.
std::vector<std::string> SqliteStore::DeleteUnseenSince(std::int64_t before) {
  return writer_.Run([&](SqliteConnection& c) {
    std::vector<std::string> gone;
    {
      auto q = c.Prepare("SELECT id FROM players WHERE seen < ?");
      q.Bind(1, before);
      // Read to the end before the first removal, so that RemovePlayer does not delete rows from
      // under the query.
      gone = LoadIds(q);
    }
    // All removals share one unit, so other writes wait until the last of them is done.
    for (const auto& id : gone) RemovePlayer(c, id);
    return gone;
  });
}

std::optional<PlayerRecord> SqliteStore::Export(const std::string& id) {
  auto c = pool_.Reader();
  // One snapshot for all the queries below; without it a write in between could give a record
  // whose parts disagree, such as a like on a level that is no longer listed.
  SqliteTransaction t(*c, false);
  auto p = LoadPlayer(*c, "id", id);
  if (!p) return std::nullopt;
  PlayerRecord r;
  r.player = *p;
  {
    auto q = c->Prepare("SELECT uuid FROM devices WHERE playerid = ? ORDER BY seq");
    q.Bind(1, id);
    r.devices = LoadIds(q);
  }
  r.stats = LoadStats(*c, id);
  // Set only when the player has met at least one fact, so an empty book is exported as no facts
  // at all.
  if (facts::FactBook book = FactTable::Load(*c, id); book.MetCount() > 0) r.facts = book;
  r.checks = LoadChecks(*c, id, -1);
  {
    auto q = c->Prepare(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE userid = ? ORDER BY seq");
    q.Bind(1, id);
    r.levels = LoadLevels(*c, q);
  }
  r.following = FolloweePublicIds(*c, id);
  r.followers = FollowerPublicIds(*c, id);
  {
    auto q = c->Prepare("SELECT levelid FROM likes WHERE playerid = ? ORDER BY seq");
    q.Bind(1, id);
    r.liked = LoadIds(q);
  }
  {
    // The LEFT JOIN keeps an event whose level has no row and gives it an empty name. The events
    // are the player's own, so playername comes from the player already loaded.
    auto q = c->Prepare(
        "SELECT n.type, n.levelid, COALESCE(l.levelname, ''), n.score, n.timestamp FROM news n "
        "LEFT JOIN levels l ON l.id = n.levelid WHERE n.actor = ? ORDER BY n.seq");
    q.Bind(1, id);
    while (q.Step()) {
      NewsEvent e;
      e.type = q.Text(0) == "TOPSCORE" ? NewsType::TopScore : NewsType::NewLevel;
      e.levelid = q.Text(1);
      e.levelname = q.Text(2);
      e.playername = p->look.name;
      e.score = q.Int(3);
      e.timestamp = q.Int64(4);
      r.news.push_back(std::move(e));
    }
  }
  return r;
}

bool SqliteStore::IsLinked(const std::string& uuid, const std::string& id) {
  auto c = pool_.Reader();
  auto q = c->Prepare("SELECT 1 FROM devices WHERE uuid = ? AND playerid = ?");
  q.Bind(1, uuid).Bind(2, id);
  return q.Step();
}

bool SqliteStore::SetSchool(const std::string& id, const std::string& school) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("UPDATE players SET school = ? WHERE id = ?").Bind(1, school).Bind(2, id).Run();
    // SQLite counts matched rows even when the value stays the same, so setting the same school
    // again still returns true and false means an unknown player.
    const bool found = c.Changes() > 0;
    return found;
  });
}

// The ids are secret codes, not public ids, paired with the names in the order the players were
// linked.
std::vector<std::pair<std::string, std::string>> SqliteStore::DevicePlayers(const std::string& uuid) {
  auto c = pool_.Reader();
  auto q = c->Prepare(
      "SELECT p.id, p.name FROM devices d JOIN players p ON p.id = d.playerid WHERE d.uuid = ? ORDER BY d.seq");
  q.Bind(1, uuid);
  std::vector<std::pair<std::string, std::string>> out;
  while (q.Step()) out.emplace_back(q.Text(0), q.Text(1));
  return out;
}

bool SqliteStore::LinkDevice(const std::string& uuid, const std::string& id) {
  return writer_.Run([&](SqliteConnection& c) {
    // OR IGNORE below passes over a pair already linked but not a broken foreign key, so an
    // unknown player is answered here with false rather than by a failed insert.
    if (!PlayerExists(c, id)) return false;
    c.Prepare("INSERT OR IGNORE INTO devices(uuid, playerid) VALUES(?, ?)").Bind(1, uuid).Bind(2, id).Run();
    return true;
  });
}

void SqliteStore::UnlinkDevice(const std::string& uuid, const std::string& id) {
  return writer_.Run([&](SqliteConnection& c) {
    c.Prepare("DELETE FROM devices WHERE uuid = ? AND playerid = ?").Bind(1, uuid).Bind(2, id).Run();
      });
}

bool SqliteStore::CreateLevel(const LevelData& l, std::int64_t now) {
  const bool done = writer_.Run([&](SqliteConnection& c) {
    {
      // Looked up first so that a taken id gives false; the insert alone would fail on the UNIQUE
      // column.
      auto q = c.Prepare("SELECT 1 FROM levels WHERE id = ?");
      q.Bind(1, l.levelid);
      if (q.Step()) return false;
    }
    // Play count, likes and top score are left to the column defaults, whatever l holds for them.
    c.Prepare(
         "INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
         "problemtime, lives, theme, calc, keys, timestamp) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, l.levelid)
        .Bind(2, l.userid)
        .Bind(3, l.levelname)
        .Bind(4, l.leveldescription)
        .Bind(5, l.playername)
        .Bind(6, StoreText::EncodeTables(l.timestables))
        .Bind(7, l.problemtypes)
        .Bind(8, l.problemtime)
        .Bind(9, l.lives)
        .Bind(10, l.theme)
        .Bind(11, l.calc)
        .Bind(12, l.keys)
        .Bind(13, l.timestamp)
        .Run();
    // The foreign key on actor means userid has to be a player's secret code. The event carries
    // now, while the level keeps the timestamp it came with.
    c.Prepare("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'NEWLEVEL', ?, 0, ?)")
        .Bind(1, l.userid)
        .Bind(2, l.levelid)
        .Bind(3, now)
        .Run();
    return true;
  });
  // One more level moves the rows after it down a place, so kept page positions no longer fit.
  if (done) anchors_.Changed();
  return done;
}

std::optional<LevelData> SqliteStore::FindLevel(const std::string& levelid) {
  auto c = pool_.Reader();
  // Holds the level's row and its list of likes to the same moment.
  SqliteTransaction t(*c, false);
  return LoadLevel(*c, levelid);
}

std::vector<LevelData> SqliteStore::LevelsPage(LevelOrder order, std::int64_t page, int perPage) {
  // The key column comes from this fixed table, never from the request. The
  // unique seq breaks ties, so consecutive pages neither repeat nor skip.
  const std::string key = order == LevelOrder::PlayCount    ? "playcount"
                          : order == LevelOrder::LikesCount ? "likescount"
                                                            : "timestamp";
  auto c = pool_.Reader();
  SqliteTransaction t(*c, false);
  // The callback walks the whole order through an index and keeps the key of each row whose number
  // is a multiple of every: with 100, rows 0, 100, 200 and so on. It reads in the transaction
  // opened above, so the keys match the rows fetched next if they are gathered now.
  const auto start = anchors_.For(order, page, perPage, [&](LevelOrder, int every) {
    auto q = c->Prepare("SELECT " + key + ", seq FROM levels ORDER BY " + key + " DESC, seq DESC");
    std::vector<PageAnchors::Key> keys;
    for (std::int64_t row = 0; q.Step(); ++row)
      if (row % every == 0) keys.push_back({q.Int64(0), q.Int64(1)});
    return keys;
  });
  const std::string columns = std::string("SELECT ") + kLevelColumns + " FROM levels ";
  const std::string tail = " ORDER BY " + key + " DESC, seq DESC LIMIT ? OFFSET ?";
  // With no anchor to start from, the page is counted off from the top and SQLite steps over the
  // skipped rows itself.
  if (!start.from) {
    auto q = c->Prepare(columns + tail);
    q.Bind(1, perPage).Bind(2, start.skip);
    return LoadLevels(*c, q);
  }
  // Two index ranges, the rows tied with the anchor and then those below it: SQLite
  // would range a (key, seq) row value on the key alone and walk every tie.
  const std::int64_t want = start.skip + perPage;
  std::vector<LevelData> rows;
  {
    // The anchor's own row is included by seq <= ?. With a skip of 20 and 10 rows a page, 30 rows
    // are wanted from the anchor on.
    auto q = c->Prepare(columns + "WHERE " + key + " = ? AND seq <= ? ORDER BY seq DESC LIMIT ?");
    q.Bind(1, start.from->value).Bind(2, start.from->seq).Bind(3, want);
    while (q.Step()) rows.push_back(ReadLevelRow(q));
  }
  // Asks only for what the ties left open: if 12 of the 30 wanted rows were ties, 18 more come
  // from the lower keys.
  if (static_cast<std::int64_t>(rows.size()) < want) {
    auto q = c->Prepare(columns + "WHERE " + key + " < ?" + " ORDER BY " + key + " DESC, seq DESC LIMIT ?");
    q.Bind(1, start.from->value).Bind(2, want - static_cast<std::int64_t>(rows.size()));
    while (q.Step()) rows.push_back(ReadLevelRow(q));
  }
  std::vector<LevelData> out;
  // Drops the skipped rows, here the first 20 of 30. When fewer rows came back than are to be
  // skipped, the start is held at the end and the page is empty.
  for (size_t i = static_cast<size_t>(std::min<std::int64_t>(start.skip, static_cast<std::int64_t>(rows.size())));
       i < rows.size(); ++i)
    out.push_back(std::move(rows[i]));
  // Only now, so that the skipped rows do not each cost a query for their likes.
  for (auto& l : out) FillLikes(*c, l);
  return out;
}

std::vector<LevelData> SqliteStore::LevelsBy(const std::string& userid) {
  auto c = pool_.Reader();
  SqliteTransaction t(*c, false);
  auto q = c->Prepare(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE userid = ? ORDER BY seq");
  q.Bind(1, userid);
  return LoadLevels(*c, q);
}

// True means the like was switched, either on or off; false means the level or the player is
// unknown.
bool SqliteStore::ToggleLike(const std::string& levelid, const std::string& playerid) {
  const bool done = writer_.Run([&](SqliteConnection& c) {
    {
      auto q = c.Prepare("SELECT 1 FROM levels WHERE id = ?");
      q.Bind(1, levelid);
      if (!q.Step() || !PlayerExists(c, playerid)) return false;
    }
    // The delete doubles as the test: if it removed a row the like is now off, and if it removed
    // none there was no like and one is added.
    c.Prepare("DELETE FROM likes WHERE levelid = ? AND playerid = ?").Bind(1, levelid).Bind(2, playerid).Run();
    if (c.Changes() == 0)
      c.Prepare("INSERT INTO likes(levelid, playerid) VALUES(?, ?)").Bind(1, levelid).Bind(2, playerid).Run();
    // Recounted rather than stepped, so the count can never drift from the list.
    c.Prepare("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE levelid = ?1) WHERE id = ?1")
        .Bind(1, levelid)
        .Run();
    return true;
  });
  if (done) anchors_.Changed();
  return done;
}

// Counts one finished play: score, statistics, fact states and the level's own figures change
// together in one unit. An unknown player gives no result and nothing is written; an unknown level
// still counts for the player but leaves the result's level empty.
std::optional<SaveResult> SqliteStore::Save(const SaveInput& in, std::int64_t now) {
  auto result = writer_.Run([&](SqliteConnection& c) -> std::optional<SaveResult> {
    std::string playerName;
    std::int64_t held = 0;
    {
      auto q = c.Prepare("SELECT name, score FROM players WHERE id = ?");
      q.Bind(1, in.playerId);
      if (!q.Step()) return std::nullopt;
      playerName = q.Text(0);
      held = q.Int64(1);
    }
    SaveResult r;
    // Added in 64 bits and then held to what an int can carry: 2147483600 held plus 100 becomes
    // 2147483647. A negative sum becomes 0.
    r.score = static_cast<int>(std::clamp<std::int64_t>(held + in.levelscore, 0, INT_MAX));
    // Worked out from the new total each time, so the stored level follows the score.
    r.rpglevel = Levelling::LevelFor(r.score);
    c.Prepare("UPDATE players SET score = ?, rpglevel = ?, playmillis = playmillis + ?, seen = ? WHERE id = ?")
        .Bind(1, r.score)
        .Bind(2, r.rpglevel)
        .Bind(3, in.playMillis)
        .Bind(4, now)
        .Bind(5, in.playerId)
        .Run();
    // A first play has no row yet and adds to the grids SaveResult starts with. The new totals go
    // back to the caller as well as into the table.
    if (auto held = LoadStats(c, in.playerId)) r.stats = *held;
    StoreText::AddInto(r.stats.corrects, in.grids.corrects);
    StoreText::AddInto(r.stats.incorrects, in.grids.incorrects);
    StoreText::AddInto(r.stats.correcttimes, in.grids.correcttimes);
    c.Prepare("INSERT OR REPLACE INTO stats(playerid, corrects, incorrects, correcttimes) VALUES(?, ?, ?, ?)")
        .Bind(1, in.playerId)
        .Bind(2, StoreText::EncodeGrid(r.stats.corrects))
        .Bind(3, StoreText::EncodeGrid(r.stats.incorrects))
        .Bind(4, StoreText::EncodeGrid(r.stats.correcttimes))
        .Run();
    FactTable::ApplyPlay(c, in.playerId, in.grids, now);

    // Official levels keep no play count or top score. The comparison works because kLevelColumns
    // passes the official creator's id through, while other creators have been turned into public
    // ids.
    if (auto level = LoadLevel(c, in.levelid); level && level->userid != IdGenerator::kOfficialCreatorId) {
      // Stops at the largest int, since ReadLevelRow reads the count as one.
      c.Prepare("UPDATE levels SET playcount = MIN(playcount + 1, 2147483647) WHERE id = ?")
          .Bind(1, in.levelid)
          .Run();
      // A top score has to be beaten; the first one has to be above nothing.
      if (in.levelscore > level->topscore.score) {
        c.Prepare("UPDATE levels SET topname = ?, topscore = ?, topid = ? WHERE id = ?")
            .Bind(1, playerName)
            .Bind(2, in.levelscore)
            .Bind(3, in.playerId)
            .Bind(4, in.levelid)
            .Run();
        c.Prepare("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'TOPSCORE', ?, ?, ?)")
            .Bind(1, in.playerId)
            .Bind(2, in.levelid)
            .Bind(3, in.levelscore)
            .Bind(4, now)
            .Run();
      }
      // Loaded again so that the caller gets the new play count and top score, with the holder
      // shown by public id.
      r.level = LoadLevel(c, in.levelid);
    }
    return r;
  });
  // After the commit, so a rebuild that starts now sees the write.
  if (result && result->level) anchors_.Changed();
  return result;
}

std::optional<PlayStats> SqliteStore::Stats(const std::string& id) {
  auto c = pool_.Reader();
  return LoadStats(*c, id);
}

// sql must take the follower first and the followee second. Done means the wanted state now holds,
// also when the follow was already there or already gone.
FollowResult SqliteStore::ChangeFollow(const std::string& id, const std::string& friendid, const char* sql) {
  if (id == friendid) return FollowResult::Self;
  return writer_.Run([&](SqliteConnection& c) {
    if (!PlayerExists(c, id) || !PlayerExists(c, friendid)) return FollowResult::UnknownPlayer;
    c.Prepare(sql).Bind(1, id).Bind(2, friendid).Run();
    return FollowResult::Done;
  });
}

FollowResult SqliteStore::Follow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "INSERT OR IGNORE INTO follows(follower, followee) VALUES(?, ?)");
}

FollowResult SqliteStore::Unfollow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "DELETE FROM follows WHERE follower = ? AND followee = ?");
}

std::vector<std::string> SqliteStore::FollowingIds(const std::string& id) {
  auto c = pool_.Reader();
  return FolloweePublicIds(*c, id);
}

std::vector<std::string> SqliteStore::FollowerIds(const std::string& id) {
  auto c = pool_.Reader();
  return FollowerPublicIds(*c, id);
}

// shown is the follows column whose players are listed, given the one matched with id: Following
// shows followees for a given follower, and Followers the reverse. Both are joined into the SQL
// text, so they must stay fixed names from this code.
std::vector<LeaderRow> SqliteStore::FollowRows(const std::string& id, const char* shown, const char* given) {
  auto c = pool_.Reader();
  SqliteTransaction t(*c, false);
  auto q = c->Prepare(std::string("SELECT ") + kLeaderColumns + " FROM follows f JOIN players p ON p.id = f." + shown +
                      " WHERE f." + given + " = ? ORDER BY p.score DESC, p.publicid");
  q.Bind(1, id);
  return LoadLeaders(q);
}

std::vector<LeaderRow> SqliteStore::Following(const std::string& id) { return FollowRows(id, "followee", "follower"); }

std::vector<LeaderRow> SqliteStore::Followers(const std::string& id) { return FollowRows(id, "follower", "followee"); }

std::vector<LeaderRow> SqliteStore::TopPlayers(int count) {
  auto c = pool_.Reader();
  SqliteTransaction t(*c, false);
  // The order is that of the players_by_score index, so SQLite can stop after count rows instead
  // of sorting all players. The id settles equal scores.
  auto q = c->Prepare(std::string("SELECT ") + kLeaderColumns + " FROM players p ORDER BY p.score DESC, p.id LIMIT ?");
  q.Bind(1, count);
  return LoadLeaders(q);
}

std::vector<NewsEvent> SqliteStore::NewsFor(const std::string& id, int limit) {
  auto c = pool_.Reader();
  // Newest first by seq, the order in which events were stored. Players do not see their own
  // events, as ChangeFollow lets nobody follow themselves.
  auto q = c->Prepare(
      "SELECT n.type, n.levelid, COALESCE(l.levelname, ''), p.name, n.score, n.timestamp "
      "FROM follows f JOIN news n ON n.actor = f.followee JOIN players p ON p.id = n.actor "
      "LEFT JOIN levels l ON l.id = n.levelid WHERE f.follower = ? ORDER BY n.seq DESC LIMIT ?");
  q.Bind(1, id).Bind(2, limit);
  std::vector<NewsEvent> out;
  while (q.Step()) {
    NewsEvent e;
    e.type = q.Text(0) == "TOPSCORE" ? NewsType::TopScore : NewsType::NewLevel;
    e.levelid = q.Text(1);
    e.levelname = q.Text(2);
    e.playername = q.Text(3);
    e.score = q.Int(4);
    e.timestamp = q.Int64(5);
    out.push_back(std::move(e));
  }
  return out;
}

// May be sent again without harm: the batch id is stored in the same unit as its answers, so
// either both are kept or neither. The caller gets the current book either way, and nothing only
// for an unknown player.
std::optional<facts::FactBook> SqliteStore::RecordAnswers(const AnswerBatch& batch) {
  return writer_.Run([&](SqliteConnection& c) -> std::optional<facts::FactBook> {
    if (!PlayerExists(c, batch.playerId)) return std::nullopt;
    c.Prepare("INSERT OR IGNORE INTO answerbatches(playerid, batchid) VALUES(?, ?)")
        .Bind(1, batch.playerId)
        .Bind(2, batch.batchId)
        .Run();
    // A batch seen before was counted the first time it came.
    if (c.Changes() > 0) FactTable::ApplyAnswers(c, batch.playerId, batch.answers, batch.at);
    return FactTable::Load(c, batch.playerId);
  });
}

std::optional<facts::FactBook> SqliteStore::Facts(const std::string& id) {
  auto c = pool_.Reader();
  SqliteTransaction t(*c, false);
  // Tells an unknown player, who gets no result, from a known one who has not met a fact yet and
  // gets a book without any.
  if (!PlayerExists(*c, id)) return std::nullopt;
  return FactTable::Load(*c, id);
}

bool SqliteStore::SetFluency(const std::string& id, int seconds) {
  return writer_.Run([&](SqliteConnection& c) {
    if (!PlayerExists(c, id)) return false;
    FactTable::SetFluencyMs(c, id, seconds * 1000);
    return true;
  });
}

}  // namespace brontix::server

namespace brontix::server {

namespace {
// sql takes the player first and the key second. It sees only what is committed, so a write still
// queued answers false; RecordAnswers and SaveCheck therefore settle repeats themselves in the
// writer.
bool Kept(SqlitePool& pool, const char* sql, const std::string& id, const std::string& key) {
  auto c = pool.Reader();
  auto q = c->Prepare(sql);
  q.Bind(1, id).Bind(2, key);
  return q.Step();
}
}  // namespace

bool SqliteStore::CheckKept(const std::string& id, const std::string& checkId) {
  return Kept(pool_, "SELECT 1 FROM checks WHERE playerid = ? AND checkid = ?", id, checkId);
}

bool SqliteStore::BatchKept(const std::string& id, const std::string& batchId) {
  return Kept(pool_, "SELECT 1 FROM answerbatches WHERE playerid = ? AND batchid = ?", id, batchId);
}

CheckSaved SqliteStore::SaveCheck(const CheckInput& in) {
  return writer_.Run([&](SqliteConnection& c) {
    if (!PlayerExists(c, in.playerId)) return CheckSaved::UnknownPlayer;
    int score = 0;
    // The score is the number of right answers.
    for (const CheckAnswer& a : in.answers) score += a.Right() ? 1 : 0;
    const CheckLists cols = CheckLists::Of(in.answers);
    c.Prepare(
         "INSERT OR IGNORE INTO checks(playerid, checkid, timestamp, score, questions, answers, times) "
         "VALUES(?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, in.playerId)
        .Bind(2, in.checkId)
        .Bind(3, in.timestamp)
        .Bind(4, score)
        .Bind(5, cols.questions)
        .Bind(6, cols.answers)
        .Bind(7, cols.times)
        .Run();
    // A check sent again stops here, before the statistics and fact states, so its answers are not
    // counted twice.
    if (c.Changes() == 0) return CheckSaved::AlreadyKept;

    // Counted as a level's answers are: the fact n2 of table n1; a question left with nothing
    // typed is no answer, as a level's time-out is none.
    PlayStats add;
    for (const CheckAnswer& a : in.answers) {
      if (a.answer.empty()) continue;
      // Twelve cells to a row, counted from 0: n1 = 8 and n2 = 7 give 6 * 12 + 7 = 79. Both
      // numbers must lie in 1 to 12, which gives 0 to 143.
      const size_t k = static_cast<size_t>((a.n2 - 1) * 12 + (a.n1 - 1));
      if (a.Right()) {
        add.corrects[k] += 1;
        // Milliseconds become hundredths of a second, rounded to the nearest: 1234 gives 123 and
        // 1235 gives 124. Only right answers add time.
        add.correcttimes[k] += (a.ms + 5) / 10;
      } else {
        add.incorrects[k] += 1;
      }
    }
    AddToStats(c, in.playerId, add);

    // The check's answers move the fact states as practice does; nothing typed is a miss. A
    // result kept on the device counts on its day, never later than now nor a month back.
    std::vector<facts::GivenAnswer> given;
    // Unlike the loop above, this one passes over nothing, so a question left empty still reaches
    // the fact states. The fact number is the same as the grid index.
    for (const CheckAnswer& a : in.answers)
      given.push_back({(a.n2 - 1) * 12 + (a.n1 - 1), 1, a.ms, a.Right()});
    const std::int64_t now = std::time(nullptr);
    // A check stamped 40 days ago counts as 30 days old, and one stamped tomorrow as now. Only the
    // fact states use this time; the stored check keeps the timestamp it came with.
    FactTable::ApplyAnswers(c, in.playerId, given,
                            std::clamp<std::int64_t>(in.timestamp, now - 30 * facts::FactBook::kDay, now));
    return CheckSaved::Kept;
  });
}

// Gives the latest checks up to the limit, oldest of them first.
std::vector<CheckRecord> SqliteStore::CheckHistory(const std::string& id, int limit) {
  auto c = pool_.Reader();
  return LoadChecks(*c, id, limit);
}

}  // namespace brontix::server
