/*
 * Keeps players, devices, levels, likes, follows, statistics and news in PostgreSQL. Reads borrow
 * a connection from readers_ and changes from writers_; work of several statements goes through
 * Transaction, which commits, rolls back or tries again. Free helper functions take the borrowed
 * connection, so they join whatever transaction the caller has open. Callers name a player by
 * secret id, while levels, likes, follow lists and leader rows carry public ids looked up in the
 * query. Counts and names copied into other tables are updated in the same transaction as their
 * source. The constructor must finish its migrations before anything else runs.
 */
#include "server/PostgresStore.h"

#include <stdexcept>

#include "server/PgMigration.h"

#include <algorithm>
#include <climits>

#include "server/IdGenerator.h"
#include "server/Levelling.h"
#include "server/StoreBusy.h"
#include "server/StoreText.h"

namespace brontix::server {
namespace {

using Result = PgConnection::Result;

// The settings belong to the session, so they outlast single transactions on a pooled connection.
// Readers and writers get the same limits, and a statement is cancelled after 20 seconds.
void Setup(PgConnection& c) {
  // A write that cannot have its row lock soon is answered 503, not held.
  c.Exec("SET lock_timeout = '3s'; SET statement_timeout = '20s'");
}

// Ids sort by their bytes whatever the database's locale, as on SQLite.
const char* const kMigrations[] = {
    // 1: the first schema.
    R"SQL(
CREATE TABLE players(
  id TEXT COLLATE "C" PRIMARY KEY,
  name TEXT NOT NULL,
  age INTEGER NOT NULL,
  dinotype INTEGER NOT NULL,
  dinocolor TEXT NOT NULL,
  countrycode TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  playmillis BIGINT NOT NULL DEFAULT 0,
  rpglevel INTEGER NOT NULL DEFAULT 1,
  school TEXT,
  created BIGINT NOT NULL
);
CREATE INDEX players_by_score ON players(score DESC, id);
CREATE TABLE devices(
  seq BIGSERIAL PRIMARY KEY,
  uuid TEXT NOT NULL,
  playerid TEXT COLLATE "C" NOT NULL REFERENCES players(id),
  UNIQUE(uuid, playerid)
);
CREATE TABLE levels(
  seq BIGSERIAL PRIMARY KEY,
  id TEXT COLLATE "C" NOT NULL UNIQUE,
  userid TEXT COLLATE "C" NOT NULL,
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
  timestamp BIGINT NOT NULL,
  topname TEXT,
  topscore INTEGER NOT NULL DEFAULT 0,
  topid TEXT COLLATE "C"
);
CREATE INDEX levels_by_playcount ON levels(playcount DESC, seq DESC);
CREATE INDEX levels_by_likescount ON levels(likescount DESC, seq DESC);
CREATE INDEX levels_by_timestamp ON levels(timestamp DESC, seq DESC);
CREATE INDEX levels_by_user ON levels(userid, seq);
CREATE TABLE likes(
  seq BIGSERIAL PRIMARY KEY,
  levelid TEXT COLLATE "C" NOT NULL REFERENCES levels(id),
  playerid TEXT COLLATE "C" NOT NULL REFERENCES players(id),
  UNIQUE(levelid, playerid)
);
CREATE TABLE follows(
  seq BIGSERIAL PRIMARY KEY,
  follower TEXT COLLATE "C" NOT NULL REFERENCES players(id),
  followee TEXT COLLATE "C" NOT NULL REFERENCES players(id),
  UNIQUE(follower, followee)
);
CREATE INDEX follows_by_followee ON follows(followee);
CREATE TABLE stats(
  playerid TEXT COLLATE "C" PRIMARY KEY REFERENCES players(id),
  corrects TEXT NOT NULL,
  incorrects TEXT NOT NULL,
  correcttimes TEXT NOT NULL
);
CREATE TABLE news(
  seq BIGSERIAL PRIMARY KEY,
  actor TEXT COLLATE "C" NOT NULL REFERENCES players(id),
  type TEXT NOT NULL,
  levelid TEXT COLLATE "C" NOT NULL,
  score INTEGER NOT NULL,
  timestamp BIGINT NOT NULL
);
CREATE INDEX news_by_actor ON news(actor, seq);
)SQL",
    // 2: a public id beside each secret code (filled in by FillPublicIds), and
    // when each player was last seen.
    R"SQL(
ALTER TABLE players ADD COLUMN publicid TEXT COLLATE "C";
ALTER TABLE players ADD COLUMN seen BIGINT NOT NULL DEFAULT 0;
UPDATE players SET seen = created;
CREATE INDEX players_by_seen ON players(seen);
CREATE INDEX levels_by_topid ON levels(topid);
CREATE INDEX likes_by_player ON likes(playerid);
CREATE UNIQUE INDEX players_by_publicid ON players(publicid);
)SQL",
};
// The array has one entry per schema version, so a migration added without raising the constant
// stops the build.
static_assert(std::size(kMigrations) == PostgresStore::kSchemaVersion);


// Creators and top scorers are stored by secret code and read out by public id.
// The official creator is no player and keeps its id; a creator who is gone
// shows as nobody rather than as a code.
constexpr const char* kLevelColumns =
    "id, CASE WHEN userid = 'XAWLNJIT' THEN userid "
    "ELSE COALESCE((SELECT publicid FROM players WHERE players.id = levels.userid), '') END, "
    "levelname, leveldescription, playername, timestables, problemtypes, problemtime, lives, "
    "theme, calc, keys, playcount, likescount, timestamp, topname, topscore, "
    "(SELECT publicid FROM players WHERE players.id = levels.topid)";

// The numbers follow kLevelColumns position by position, from 0 for the level id to 17 for the top
// scorer's public id. A column put in the middle shifts those after it, so new ones are easiest to
// add at the end. The list of likes is not part of the row and stays empty until FillLikes runs.
LevelData ReadLevelRow(const Result& q, int i) {
  LevelData l;
  l.levelid = q.Text(i, 0);
  l.userid = q.Text(i, 1);
  l.levelname = q.Text(i, 2);
  l.leveldescription = q.Text(i, 3);
  l.playername = q.Text(i, 4);
  l.timestables = StoreText::DecodeTables(q.Text(i, 5));
  l.problemtypes = q.Int(i, 6);
  l.problemtime = q.Int(i, 7);
  l.lives = q.Int(i, 8);
  l.theme = q.Int(i, 9);
  l.calc = q.Int(i, 10);
  l.keys = q.Int(i, 11);
  l.playcount = q.Int(i, 12);
  l.likescount = q.Int(i, 13);
  l.timestamp = q.Int64(i, 14);
  // NULL as long as nobody holds a top score, hence the optional read here and for the id below.
  l.topscore.name = q.OptText(i, 15);
  l.topscore.score = q.Int(i, 16);
  l.topscore.id = q.OptText(i, 17);
  return l;
}

// Appends to likeslist, so it has to run once per freshly read level; a second run would double
// the list. The join swaps secret ids for public ones, and seq gives the order in which the likes
// were made.
void FillLikes(PgConnection& c, LevelData& l) {
  const auto q = c.Run(
      "SELECT p.publicid FROM likes k JOIN players p ON p.id = k.playerid WHERE k.levelid = $1 ORDER BY k.seq",
      {P(l.levelid)});
  for (int i = 0; i < q.Rows(); ++i) l.likeslist.push_back(q.Text(i, 0));
}

std::optional<LevelData> LoadLevel(PgConnection& c, const std::string& levelid) {
  const auto q = c.Run(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE id = $1", {P(levelid)});
  if (q.Rows() == 0) return std::nullopt;
  LevelData l = ReadLevelRow(q, 0);
  FillLikes(c, l);
  return l;
}

// The likes of many levels in one round trip; the ids go as one array parameter.
void FillLikes(PgConnection& c, std::vector<LevelData>& levels) {
  // Without levels there is nothing to ask, and the round trip is saved.
  if (levels.empty()) return;
  std::string ids = "{";
  for (const auto& l : levels) {
    // Only the opening brace is there before the first id, so the comma starts with the second:
    // ids a and b become {"a","b"}.
    if (ids.size() > 1) ids += ',';
    ids += '"';
    for (char ch : l.levelid) {
      // A quote or backslash inside an id would otherwise end or alter the quoted element. The id
      // a"b is written as "a\"b".
      if (ch == '"' || ch == '\\') ids += '\\';
      ids += ch;
    }
    ids += '"';
  }
  ids += '}';
  const auto q = c.Run(
      "SELECT k.levelid, p.publicid FROM likes k JOIN players p ON p.id = k.playerid "
      "WHERE k.levelid = ANY($1::text[]) ORDER BY k.seq",
      {ids});
  // Rows of different levels arrive mixed, but in seq order, so each level's own list still comes
  // out in the order of its likes. Every row is compared with every level, which makes the cost
  // likes times levels.
  for (int i = 0; i < q.Rows(); ++i) {
    const std::string level = q.Text(i, 0);
    for (auto& l : levels)
      if (l.levelid == level) l.likeslist.push_back(q.Text(i, 1));
  }
}

// Reads the rows first and then fetches the likes for all of them with one more query on the same
// connection.
std::vector<LevelData> LoadLevels(PgConnection& c, const Result& q) {
  std::vector<LevelData> out;
  for (int i = 0; i < q.Rows(); ++i) out.push_back(ReadLevelRow(q, i));
  FillLikes(c, out);
  return out;
}

bool PlayerExists(PgConnection& c, const std::string& id) {
  return c.Run("SELECT 1 FROM players WHERE id = $1", {P(id)}).Rows() > 0;
}

// Written for a query that names the players table p. The inner aliases x and y keep clear of the
// f that FollowRows uses. Both counts are taken when read, so there is no stored number to
// maintain: rows where the player is the followee are followers, rows where they are the follower
// are those they follow.
constexpr const char* kLeaderColumns =
    "p.publicid, p.name, p.score, p.countrycode, p.rpglevel, "
    "(SELECT COUNT(*) FROM follows x WHERE x.followee = p.id), "
    "(SELECT COUNT(*) FROM follows y WHERE y.follower = p.id)";

std::vector<LeaderRow> LoadLeaders(const Result& q) {
  std::vector<LeaderRow> out;
  for (int i = 0; i < q.Rows(); ++i) {
    LeaderRow r;
    r.id = q.Text(i, 0);
    r.name = q.Text(i, 1);
    r.score = q.Int(i, 2);
    r.countrycode = q.Text(i, 3);
    r.rpglevel = q.Int(i, 4);
    r.followers = q.Int(i, 5);
    r.following = q.Int(i, 6);
    out.push_back(std::move(r));
  }
  return out;
}

// Takes the first column as text, so it serves secret ids, public ids, level ids and device uuids
// alike, including rows from RETURNING.
std::vector<std::string> LoadIds(const Result& q) {
  std::vector<std::string> out;
  for (int i = 0; i < q.Rows(); ++i) out.push_back(q.Text(i, 0));
  return out;
}

std::vector<std::string> FolloweePublicIds(PgConnection& c, const std::string& id) {
  return LoadIds(c.Run(
      "SELECT p.publicid FROM follows f JOIN players p ON p.id = f.followee WHERE f.follower = $1 ORDER BY f.seq",
      {P(id)}));
}

std::vector<std::string> FollowerPublicIds(PgConnection& c, const std::string& id) {
  return LoadIds(c.Run(
      "SELECT p.publicid FROM follows f JOIN players p ON p.id = f.follower WHERE f.followee = $1 ORDER BY f.seq",
      {P(id)}));
}

// Secret codes and public ids share one namespace.
bool IdTaken(PgConnection& c, const std::string& id) {
  // The unique indexes look at one column each. This query also catches a new public id that
  // equals somebody's secret code, or the other way round.
  return c.Run("SELECT 1 FROM players WHERE id = $1 OR publicid = $1", {P(id)}).Rows() > 0;
}

// Handed to the migration by the constructor. It picks only players without a public id, so
// running it again changes nothing. The unique index can exist before this runs, because
// PostgreSQL lets many NULLs stand in it.
void FillPublicIds(PgConnection& c) {
  const auto missing = LoadIds(c.Run("SELECT id FROM players WHERE publicid IS NULL"));
  IdGenerator ids;
  for (const auto& id : missing) {
    std::string pub;
    // Each id is written before the next is drawn, so the check also sees those given out earlier
    // in this loop.
    do pub = ids.Next();
    while (IdTaken(c, pub));
    c.Run("UPDATE players SET publicid = $1 WHERE id = $2", {P(pub), P(id)});
  }
}

constexpr const char* kPlayerColumns =
    "id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, playmillis, rpglevel, school, seen";

// Serves both lookups, by secret id and by public id. The numbers below follow kPlayerColumns in
// order, and a NULL school stays an empty optional.
std::optional<Player> LoadPlayer(PgConnection& c, const char* column, const std::string& value) {
  // The column comes from the two fixed names below, never from a request.
  const auto q = c.Run(std::string("SELECT ") + kPlayerColumns + " FROM players WHERE " + column + " = $1", {P(value)});
  if (q.Rows() == 0) return std::nullopt;
  Player p;
  p.id = q.Text(0, 0);
  p.publicid = q.Text(0, 1);
  p.look.name = q.Text(0, 2);
  p.look.age = q.Int(0, 3);
  p.look.dinotype = q.Int(0, 4);
  p.look.dinocolor = q.Text(0, 5);
  p.look.countrycode = q.Text(0, 6);
  p.look.country = q.Text(0, 7);
  p.score = q.Int(0, 8);
  p.playMillis = q.Int64(0, 9);
  p.rpglevel = q.Int(0, 10);
  p.school = q.OptText(0, 11);
  p.seen = q.Int64(0, 12);
  return p;
}

// A player without a stats row gives an empty optional, not three empty grids, so callers can tell
// the cases apart.
std::optional<PlayStats> LoadStats(PgConnection& c, const std::string& id) {
  const auto q = c.Run("SELECT corrects, incorrects, correcttimes FROM stats WHERE playerid = $1", {P(id)});
  if (q.Rows() == 0) return std::nullopt;
  PlayStats s;
  s.corrects = StoreText::DecodeGrid(q.Text(0, 0));
  s.incorrects = StoreText::DecodeGrid(q.Text(0, 1));
  s.correcttimes = StoreText::DecodeGrid(q.Text(0, 2));
  return s;
}

// Expects an open transaction, since a stop halfway would leave a player partly removed. The order
// follows the foreign keys: likes refer to levels and to players, so they go before the rows they
// point at, and the player's own row goes last.
void RemovePlayer(PgConnection& c, const std::string& id) {
  // Likes on their levels and news about them go with the levels.
  c.Run("DELETE FROM likes WHERE levelid IN (SELECT id FROM levels WHERE userid = $1)", {P(id)});
  // Has to run while the levels still exist, because the subquery finds the news through them.
  c.Run("DELETE FROM news WHERE levelid IN (SELECT id FROM levels WHERE userid = $1)", {P(id)});
  c.Run("DELETE FROM levels WHERE userid = $1", {P(id)});
  // Their likes elsewhere: the counts follow the lists.
  const auto liked = LoadIds(c.Run("DELETE FROM likes WHERE playerid = $1 RETURNING levelid", {P(id)}));
  // RETURNING named the levels that lost a like, so only those are recounted. A level with 5 likes
  // ends at 4.
  for (const auto& l : liked)
    c.Run("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE levelid = $1) WHERE id = $1", {P(l)});
  // A top score they hold on another level names them: it goes.
  c.Run("UPDATE levels SET topname = NULL, topscore = 0, topid = NULL WHERE topid = $1", {P(id)});
  // News, follows, statistics and devices all refer to the player, and any row left in them would
  // make the last DELETE fail.
  c.Run("DELETE FROM news WHERE actor = $1", {P(id)});
  c.Run("DELETE FROM follows WHERE follower = $1 OR followee = $1", {P(id)});
  c.Run("DELETE FROM stats WHERE playerid = $1", {P(id)});
  c.Run("DELETE FROM devices WHERE playerid = $1", {P(id)});
  c.Run("DELETE FROM players WHERE id = $1", {P(id)});
}

// Told by the message text. Both failures undo the whole transaction through no fault of its own,
// so running it again can succeed. A lock timeout is not among them and goes straight to the
// caller.
bool IsRetryable(const std::exception& e) {
  const std::string what = e.what();
  return what.find("deadlock detected") != std::string::npos ||
         what.find("could not serialize") != std::string::npos;
}

}  // namespace

// Runs work between BEGIN and COMMIT and returns its result. After a retryable failure the whole
// of work runs again, so it must not leave effects outside the database that a second run would
// repeat. An early return from work, such as false, still commits, so it has to come before any
// change that should not stay.
template <class Work>
auto PostgresStore::Transaction(PgPool& pool, Work&& work) -> decltype(work(std::declval<PgConnection&>())) {
  for (int attempt = 1;; ++attempt) {
    auto c = pool.Get();
    try {
      c->Exec("BEGIN");
      // A void result cannot be held in a variable, so that case needs its own branch.
      if constexpr (std::is_void_v<decltype(work(*c))>) {
        work(*c);
        c->Exec("COMMIT");
        return;
      } else {
        // Held back until COMMIT has succeeded; if the commit fails the caller gets the exception
        // and no result.
        auto result = work(*c);
        c->Exec("COMMIT");
        return result;
      }
    } catch (const std::exception& e) {
      // A broken connection has no transaction left to roll back. If ROLLBACK itself fails, that
      // error is swallowed so that the first one, which tells the cause, is what gets thrown
      // below.
      if (c->Healthy()) {
        try {
          c->Exec("ROLLBACK");
        } catch (...) {
        }
      }
      // Attempts 1 and 2 may be followed by another, the third failure is thrown. Leaving the loop
      // body releases the connection, so the next attempt borrows afresh.
      if (attempt < 3 && IsRetryable(e)) continue;
      throw;
    }
  }
}

// Both pools get the full number: 4 connections means 4 for readers and 4 for writers. Separate
// pools keep long reads from using up the connections that writes need.
PostgresStore::PostgresStore(const std::string& address, int connections)
    : readers_(address, connections, &Setup), writers_(address, connections, &Setup) {
  auto c = writers_.Get();
  PgMigration{"brontix_schema", 7301946, kMigrations, kSchemaVersion, &FillPublicIds}.Run(*c);
}

bool PostgresStore::CreatePlayer(const std::string& id, const std::string& publicid, const NewPlayer& p,
                                 const std::string& uuid) {
  // IdTaken looks only at stored rows and could not notice that the two new ids equal each other.
  if (id == publicid) return false;
  return Transaction(writers_, [&](PgConnection& c) {
    if (IdTaken(c, id) || IdTaken(c, publicid)) return false;
    const auto q = c.Run(
        "INSERT INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, created, seen) "
        "VALUES($1, $2, $3, $4, $5, $6, $7, $8, extract(epoch from now())::bigint, extract(epoch from now())::bigint) "
        "ON CONFLICT DO NOTHING",
        {P(id), P(publicid), P(p.name), P(p.age), P(p.dinotype), P(p.dinocolor), P(p.countrycode), P(p.country)});
    // Another request may have inserted the same id after the check above. The conflict then
    // changes no row and is reported like an id already taken.
    if (q.Changed() == 0) return false;
    // In the same transaction as the player, so a new player is never stored without the link to
    // its device.
    c.Run("INSERT INTO devices(uuid, playerid) VALUES($1, $2) ON CONFLICT DO NOTHING", {P(uuid), P(id)});
    return true;
  });
}

std::optional<Player> PostgresStore::FindPlayer(const std::string& id) {
  auto c = readers_.Get();
  return LoadPlayer(*c, "id", id);
}

std::optional<Player> PostgresStore::FindPlayerByPublicId(const std::string& publicid) {
  auto c = readers_.Get();
  // The Player returned still holds the secret id, so what is passed on to others has to be picked
  // field by field.
  return LoadPlayer(*c, "publicid", publicid);
}

// The time must be in Unix seconds, as CreatePlayer writes it, because DeleteUnseenSince compares
// the two. An unknown id changes nothing and raises no error.
void PostgresStore::Touch(const std::string& id, std::int64_t now) {
  auto c = writers_.Get();
  c->Run("UPDATE players SET seen = $1 WHERE id = $2", {P(now), P(id)});
}

bool PostgresStore::DeletePlayer(const std::string& id) {
  return Transaction(writers_, [&](PgConnection& c) {
    // The full row lock also holds off inserts that refer to this player. Without it a new like or
    // follow could arrive between the deletes and make the removal of the player fail.
    if (c.Run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {P(id)}).Rows() == 0) return false;
    RemovePlayer(c, id);
    return true;
  });
}

// The limit itself is kept: with before at 1000, a player seen at 999 goes and one seen at 1000
// stays. It is one transaction, so either all of them go or none, and the secret ids of the
// removed players are returned.
std::vector<std::string> PostgresStore::DeleteUnseenSince(std::int64_t before) {
  return Transaction(writers_, [&](PgConnection& c) {
    const auto gone = LoadIds(c.Run("SELECT id FROM players WHERE seen < $1 FOR UPDATE", {P(before)}));
    for (const auto& id : gone) RemovePlayer(c, id);
    return gone;
  });
}

// Collects one player's data over a single connection. An unknown id gives an empty optional,
// while a known player without statistics gives a record whose stats are empty.
std::optional<PlayerRecord> PostgresStore::Export(const std::string& id) {
  return Transaction(readers_, [&](PgConnection& c) -> std::optional<PlayerRecord> {
    auto p = LoadPlayer(c, "id", id);
    if (!p) return std::nullopt;
    PlayerRecord r;
    r.player = *p;
    r.devices = LoadIds(c.Run("SELECT uuid FROM devices WHERE playerid = $1 ORDER BY seq", {P(id)}));
    r.stats = LoadStats(c, id);
    r.levels = LoadLevels(
        c, c.Run(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE userid = $1 ORDER BY seq", {P(id)}));
    r.following = FolloweePublicIds(c, id);
    r.followers = FollowerPublicIds(c, id);
    r.liked = LoadIds(c.Run("SELECT levelid FROM likes WHERE playerid = $1 ORDER BY seq", {P(id)}));
    // The LEFT JOIN keeps an event even when its level is not found; the level's name is then an
    // empty text.
    const auto q = c.Run(
        "SELECT n.type, n.levelid, COALESCE(l.levelname, ''), n.score, n.timestamp FROM news n "
        "LEFT JOIN levels l ON l.id = n.levelid WHERE n.actor = $1 ORDER BY n.seq",
        {P(id)});
    for (int i = 0; i < q.Rows(); ++i) {
      NewsEvent e;
      e.type = q.Text(i, 0) == "TOPSCORE" ? NewsType::TopScore : NewsType::NewLevel;
      e.levelid = q.Text(i, 1);
      e.levelname = q.Text(i, 2);
      // These are the player's own events, so the name comes from the row already loaded.
      e.playername = p->look.name;
      e.score = q.Int(i, 3);
      e.timestamp = q.Int64(i, 4);
      r.news.push_back(std::move(e));
    }
    return r;
  });
}

bool PostgresStore::IsLinked(const std::string& uuid, const std::string& id) {
  auto c = readers_.Get();
  return c->Run("SELECT 1 FROM devices WHERE uuid = $1 AND playerid = $2", {P(uuid), P(id)}).Rows() > 0;
}

bool PostgresStore::SetSchool(const std::string& id, const std::string& school) {
  auto c = writers_.Get();
  // PostgreSQL counts matched rows even if the value stays the same, so false means there is no
  // such player.
  return c->Run("UPDATE players SET school = $1 WHERE id = $2", {P(school), P(id)}).Changed() > 0;
}

// The name is copied into levels, as creator and as top scorer, so the copies change together with
// the player. News needs no update, because NewsFor joins the current name.
bool PostgresStore::Rename(const std::string& id, const std::string& name) {
  return Transaction(writers_, [&](PgConnection& c) {
    if (c.Run("UPDATE players SET name = $1 WHERE id = $2", {P(name), P(id)}).Changed() == 0) return false;
    c.Run("UPDATE levels SET playername = $1 WHERE userid = $2", {P(name), P(id)});
    c.Run("UPDATE levels SET topname = $1 WHERE topid = $2", {P(name), P(id)});
    return true;
  });
}

// Gives secret ids with names, in the order the players were linked to the device.
std::vector<std::pair<std::string, std::string>> PostgresStore::DevicePlayers(const std::string& uuid) {
  auto c = readers_.Get();
  const auto q = c->Run(
      "SELECT p.id, p.name FROM devices d JOIN players p ON p.id = d.playerid WHERE d.uuid = $1 ORDER BY d.seq",
      {P(uuid)});
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < q.Rows(); ++i) out.emplace_back(q.Text(i, 0), q.Text(i, 1));
  return out;
}

bool PostgresStore::LinkDevice(const std::string& uuid, const std::string& id) {
  auto c = writers_.Get();
  // The foreign key cannot be trusted to say "no such player" politely: ask first.
  const auto q = c->Run(
      "INSERT INTO devices(uuid, playerid) SELECT $1, id FROM players WHERE id = $2 ON CONFLICT DO NOTHING "
      "RETURNING 1",
      {P(uuid), P(id)});
  // No row from the insert means either that the link was there already or that the player does
  // not exist. The second query tells them apart: true for the first, false for the second.
  return q.Rows() > 0 || c->Run("SELECT 1 FROM devices WHERE uuid = $1 AND playerid = $2", {P(uuid), P(id)}).Rows();
}

void PostgresStore::UnlinkDevice(const std::string& uuid, const std::string& id) {
  auto c = writers_.Get();
  c->Run("DELETE FROM devices WHERE uuid = $1 AND playerid = $2", {P(uuid), P(id)});
}

bool PostgresStore::CreateLevel(const LevelData& l, std::int64_t now) {
  return Transaction(writers_, [&](PgConnection& c) {
    const auto q = c.Run(
        "INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
        "problemtime, lives, theme, calc, keys, timestamp) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
        "$12, $13) ON CONFLICT (id) DO NOTHING",
        {P(l.levelid), P(l.userid), P(l.levelname), P(l.leveldescription), P(l.playername),
         P(StoreText::EncodeTables(l.timestables)), P(l.problemtypes), P(l.problemtime), P(l.lives), P(l.theme),
         P(l.calc), P(l.keys), P(l.timestamp)});
    // A level id already in use leaves the old level as it was and adds no news.
    if (q.Changed() == 0) return false;
    // The creator column in levels has no foreign key, but actor has one. A creator who is no
    // player therefore fails here, and the level just inserted is undone with it.
    c.Run("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES($1, 'NEWLEVEL', $2, 0, $3)",
          {P(l.userid), P(l.levelid), P(now)});
    return true;
  });
}

std::optional<LevelData> PostgresStore::FindLevel(const std::string& levelid) {
  return Transaction(readers_, [&](PgConnection& c) { return LoadLevel(c, levelid); });
}

std::vector<LevelData> PostgresStore::LevelsPage(LevelOrder order, std::int64_t page, int perPage) {
  // The key column comes from this fixed table, never from the request. The
  // unique seq breaks ties, so consecutive pages neither repeat nor skip.
  const std::string key = order == LevelOrder::PlayCount    ? "playcount"
                          : order == LevelOrder::LikesCount ? "likescount"
                                                            : "timestamp";
  return Transaction(readers_, [&](PgConnection& c) {
    // The callback reads the whole order and keeps every so-manyth key as a starting point for
    // deep pages. With every at 100 and 250 levels it keeps the rows at 0, 100 and 200.
    const auto start = anchors_.For(order, page, perPage, [&](LevelOrder, int every) {
      const auto q = c.Run("SELECT " + key + ", seq FROM levels ORDER BY " + key + " DESC, seq DESC");
      std::vector<PageAnchors::Key> keys;
      for (int i = 0; i < q.Rows(); i += every) keys.push_back({q.Int64(i, 0), q.Int64(i, 1)});
      return keys;
    });
    const std::string columns = std::string("SELECT ") + kLevelColumns + " FROM levels ";
    // Without an anchor, plain OFFSET does the skipping.
    if (!start.from)
      return LoadLevels(c, c.Run(columns + " ORDER BY " + key + " DESC, seq DESC LIMIT $1 OFFSET $2",
                                 {P(perPage), P(start.skip)}));
    // Two index ranges, the rows tied with the anchor and then those below it: a
    // (key, seq) row comparison cannot start a scan of the descending index.
    const std::int64_t want = start.skip + perPage;
    // Suppose the anchor has value 50, skip is 20 and a page holds 10, so 30 rows are wanted. If 4
    // rows tie at 50, the anchor's own included, the second query fetches up to 26 more with lower
    // values. The first 20 are then dropped and 10 remain.
    std::vector<LevelData> rows;
    const auto tied = c.Run(columns + "WHERE " + key + " = $1 AND seq <= $2 ORDER BY seq DESC LIMIT $3",
                            {P(start.from->value), P(start.from->seq), P(want)});
    for (int i = 0; i < tied.Rows(); ++i) rows.push_back(ReadLevelRow(tied, i));
    if (static_cast<std::int64_t>(rows.size()) < want) {
      const auto below = c.Run(columns + "WHERE " + key + " < $1 ORDER BY " + key + " DESC, seq DESC LIMIT $2",
                               {P(start.from->value), P(want - static_cast<std::int64_t>(rows.size()))});
      for (int i = 0; i < below.Rows(); ++i) rows.push_back(ReadLevelRow(below, i));
    }
    std::vector<LevelData> out;
    // Past the end there can be fewer rows than skip. With 12 rows and a skip of 20 the start
    // becomes 12, and the page is empty.
    for (size_t i = static_cast<size_t>(std::min<std::int64_t>(start.skip, static_cast<std::int64_t>(rows.size())));
         i < rows.size(); ++i)
      out.push_back(std::move(rows[i]));
    // Only after the skipped rows are dropped, so no likes are fetched for levels that are not
    // shown.
    FillLikes(c, out);
    return out;
  });
}

std::vector<LevelData> PostgresStore::LevelsBy(const std::string& userid) {
  return Transaction(readers_, [&](PgConnection& c) {
    return LoadLevels(
        c, c.Run(std::string("SELECT ") + kLevelColumns + " FROM levels WHERE userid = $1 ORDER BY seq", {P(userid)}));
  });
}

// True means that the level and the player exist, not that the like is now set. A second call by
// the same player takes back the first.
bool PostgresStore::ToggleLike(const std::string& levelid, const std::string& playerid) {
  return Transaction(writers_, [&](PgConnection& c) {
    // The level's row lock puts every like of one level in a line.
    if (c.Run("SELECT 1 FROM levels WHERE id = $1 FOR NO KEY UPDATE", {P(levelid)}).Rows() == 0 ||
        !PlayerExists(c, playerid))
      return false;
    // A delete that removes nothing shows there was no like yet, so one is added. Under the
    // level's lock two requests of one player cannot both find nothing and both insert.
    if (c.Run("DELETE FROM likes WHERE levelid = $1 AND playerid = $2", {P(levelid), P(playerid)}).Changed() == 0)
      c.Run("INSERT INTO likes(levelid, playerid) VALUES($1, $2)", {P(levelid), P(playerid)});
    // Recounted rather than stepped, so the count can never drift from the list.
    c.Run("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE levelid = $1) WHERE id = $1",
          {P(levelid)});
    return true;
  });
}

// Books one finished play: the player's score and level, the summed statistics, and then the
// level's play count and top score. It is all one transaction, so a failure in any step leaves
// none of it behind. An empty result means that the player is unknown.
std::optional<SaveResult> PostgresStore::Save(const SaveInput& in, std::int64_t now) {
  return Transaction(writers_, [&](PgConnection& c) -> std::optional<SaveResult> {
    // Locked first: the statistics below are read, summed and written back.
    const auto player =
        c.Run("SELECT name, score FROM players WHERE id = $1 FOR NO KEY UPDATE", {P(in.playerId)});
    if (player.Rows() == 0) return std::nullopt;
    const std::string playerName = player.Text(0, 0);
    SaveResult r;
    // Added in 64 bits and then held to the column's range. A total of 2147483000 plus 1000
    // becomes 2147483647, and 30 with a level score of -50 becomes 0.
    r.score = static_cast<int>(std::clamp<std::int64_t>(player.Int64(0, 1) + in.levelscore, 0, INT_MAX));
    // Worked out from the new total instead of stepped up, so it always fits the score stored with
    // it.
    r.rpglevel = Levelling::LevelFor(r.score);
    c.Run("UPDATE players SET score = $1, rpglevel = $2, playmillis = playmillis + $3, seen = $4 WHERE id = $5",
          {P(r.score), P(r.rpglevel), P(in.playMillis), P(now), P(in.playerId)});
    const auto stats = c.Run("SELECT corrects, incorrects, correcttimes FROM stats WHERE playerid = $1", {P(in.playerId)});
    // On a first save there is no row, and the sums below start from the default grids.
    if (stats.Rows()) {
      r.stats.corrects = StoreText::DecodeGrid(stats.Text(0, 0));
      r.stats.incorrects = StoreText::DecodeGrid(stats.Text(0, 1));
      r.stats.correcttimes = StoreText::DecodeGrid(stats.Text(0, 2));
    }
    StoreText::AddInto(r.stats.corrects, in.grids.corrects);
    StoreText::AddInto(r.stats.incorrects, in.grids.incorrects);
    StoreText::AddInto(r.stats.correcttimes, in.grids.correcttimes);
    // The grids already hold old and new together, so the conflict branch replaces the stored
    // text. Adding there would count the earlier plays twice.
    c.Run("INSERT INTO stats(playerid, corrects, incorrects, correcttimes) VALUES($1, $2, $3, $4) "
          "ON CONFLICT (playerid) DO UPDATE SET corrects = EXCLUDED.corrects, incorrects = EXCLUDED.incorrects, "
          "correcttimes = EXCLUDED.correcttimes",
          {P(in.playerId), P(StoreText::EncodeGrid(r.stats.corrects)), P(StoreText::EncodeGrid(r.stats.incorrects)),
           P(StoreText::EncodeGrid(r.stats.correcttimes))});

    // Different players can save on the same level at once. The row lock makes them take turns, so
    // the comparison below is with the latest top score.
    const auto level = c.Run("SELECT userid, topscore FROM levels WHERE id = $1 FOR NO KEY UPDATE", {P(in.levelid)});
    // For an unknown level or one by the official creator, the score and statistics above are
    // still kept, but the level stays untouched and r.level empty.
    if (level.Rows() && level.Text(0, 0) != IdGenerator::kOfficialCreatorId) {
      c.Run("UPDATE levels SET playcount = LEAST(playcount + 1, 2147483647) WHERE id = $1", {P(in.levelid)});
      // A top score has to be beaten; the first one has to be above nothing.
      if (in.levelscore > level.Int(0, 1)) {
        // With a top score of 500, another 500 changes nothing and 501 takes the place and makes
        // news.
        c.Run("UPDATE levels SET topname = $1, topscore = $2, topid = $3 WHERE id = $4",
              {P(playerName), P(in.levelscore), P(in.playerId), P(in.levelid)});
        c.Run("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES($1, 'TOPSCORE', $2, $3, $4)",
              {P(in.playerId), P(in.levelid), P(in.levelscore), P(now)});
      }
      // Read after the updates and in the same transaction, so the answer already shows this play.
      r.level = LoadLevel(c, in.levelid);
    }
    return r;
  });
}

std::optional<PlayStats> PostgresStore::Stats(const std::string& id) {
  auto c = readers_.Get();
  const auto q = c->Run("SELECT corrects, incorrects, correcttimes FROM stats WHERE playerid = $1", {P(id)});
  if (q.Rows() == 0) return std::nullopt;
  PlayStats s;
  s.corrects = StoreText::DecodeGrid(q.Text(0, 0));
  s.incorrects = StoreText::DecodeGrid(q.Text(0, 1));
  s.correcttimes = StoreText::DecodeGrid(q.Text(0, 2));
  return s;
}

// The statement must take the follower as $1 and the followee as $2. Both are secret ids, so the
// public ids that FollowingIds returns cannot be passed back in here.
FollowResult PostgresStore::ChangeFollow(const std::string& id, const std::string& friendid, const char* sql) {
  if (id == friendid) return FollowResult::Self;
  return Transaction(writers_, [&](PgConnection& c) {
    // Asked first so that an unknown player becomes a result value and not a foreign key error.
    // Done is returned whether or not a row changed, so following or unfollowing twice is
    // harmless.
    if (!PlayerExists(c, id) || !PlayerExists(c, friendid)) return FollowResult::UnknownPlayer;
    c.Run(sql, {P(id), P(friendid)});
    return FollowResult::Done;
  });
}

FollowResult PostgresStore::Follow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "INSERT INTO follows(follower, followee) VALUES($1, $2) ON CONFLICT DO NOTHING");
}

FollowResult PostgresStore::Unfollow(const std::string& id, const std::string& friendid) {
  return ChangeFollow(id, friendid, "DELETE FROM follows WHERE follower = $1 AND followee = $2");
}

std::vector<std::string> PostgresStore::FollowingIds(const std::string& id) {
  auto c = readers_.Get();
  return FolloweePublicIds(*c, id);
}

std::vector<std::string> PostgresStore::FollowerIds(const std::string& id) {
  auto c = readers_.Get();
  return FollowerPublicIds(*c, id);
}

// The column named by shown picks the players to list, the one named by given is matched with the
// id. Both are put into the SQL as text, so they must stay fixed names, as in the two callers
// below. Equal scores are ordered by public id, which keeps the order steady between calls.
std::vector<LeaderRow> PostgresStore::FollowRows(const std::string& id, const char* shown, const char* given) {
  auto c = readers_.Get();
  return LoadLeaders(c->Run(std::string("SELECT ") + kLeaderColumns + " FROM follows f JOIN players p ON p.id = f." +
                                shown + " WHERE f." + given + " = $1 ORDER BY p.score DESC, p.publicid",
                            {P(id)}));
}

std::vector<LeaderRow> PostgresStore::Following(const std::string& id) { return FollowRows(id, "followee", "follower"); }

std::vector<LeaderRow> PostgresStore::Followers(const std::string& id) { return FollowRows(id, "follower", "followee"); }

// Ties go by id, the same order as the players_by_score index, so the first rows can be read from
// it without sorting all players.
std::vector<LeaderRow> PostgresStore::TopPlayers(int count) {
  auto c = readers_.Get();
  return LoadLeaders(c->Run(
      std::string("SELECT ") + kLeaderColumns + " FROM players p ORDER BY p.score DESC, p.id LIMIT $1", {P(count)}));
}

// Goes from the player's follows to the news of those they follow, newest first, so the player's
// own events do not appear. The name shown is the current one, even for events older than a
// rename.
std::vector<NewsEvent> PostgresStore::NewsFor(const std::string& id, int limit) {
  auto c = readers_.Get();
  const auto q = c->Run(
      "SELECT n.type, n.levelid, COALESCE(l.levelname, ''), p.name, n.score, n.timestamp "
      "FROM follows f JOIN news n ON n.actor = f.followee JOIN players p ON p.id = n.actor "
      "LEFT JOIN levels l ON l.id = n.levelid WHERE f.follower = $1 ORDER BY n.seq DESC LIMIT $2",
      {P(id), P(limit)});
  std::vector<NewsEvent> out;
  for (int i = 0; i < q.Rows(); ++i) {
    NewsEvent e;
    // Any type other than TOPSCORE reads as a new level, so a third type would need a case here
    // and in Export.
    e.type = q.Text(i, 0) == "TOPSCORE" ? NewsType::TopScore : NewsType::NewLevel;
    e.levelid = q.Text(i, 1);
    e.levelname = q.Text(i, 2);
    e.playername = q.Text(i, 3);
    e.score = q.Int(i, 4);
    e.timestamp = q.Int64(i, 5);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace brontix::server
