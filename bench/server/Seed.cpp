// brontix-server-seed --db FILE|postgresql://... [--players N] [--levels N] [--ids DIR]
// Fills a fresh database for load runs. It goes straight to SQL in one
// transaction (the routes would take minutes for 100,000 levels) but lets the
// server's own store create the schema first, so the rows match what it writes.
// With --ids it writes every player id to DIR/players and 2,000 level ids to DIR/levels
// for the load scripts.
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "server/IdGenerator.h"
#include "server/PgConnection.h"
#include "server/PgDatabase.h"
#include "server/SqlStore.h"
#include "server/SqliteConnection.h"
#include "server/SqliteDatabase.h"

using namespace brontix::server;

namespace {

void WriteIds(const std::string& dir, const std::vector<std::string>& players, const std::vector<std::string>& levels) {
  if (dir.empty()) return;
  std::mt19937 rng(7);
  std::ofstream p(dir + "/players"), l(dir + "/levels");
  // Every player: the load takes them in turn, so no one player sends more than a child could.
  for (const auto& id : players) p << id << "\n";
  for (int i = 0; i < 2000 && !levels.empty(); ++i) l << levels[rng() % levels.size()] << "\n";
}

// The same shape of data made inside PostgreSQL, where generate_series is quick.
void SeedPostgres(const std::string& db, int players, int levels, const std::string& ids) {
  { SqlStore schema(std::make_shared<PgDatabase>(db, 1)); }
  PgConnection c(db);
  const std::string n = std::to_string(players), m = std::to_string(levels);
  c.Exec("BEGIN");
  c.Run("INSERT INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, playmillis, "
        "rpglevel, created, seen) SELECT 'P' || lpad(g::text, 7, '0'), 'Q' || lpad(g::text, 7, '0'), "
        "'PLAYER' || g || 'REX', g % 4, g % 5, 'AA5500', 'GB', 'United Kingdom', (g * 7919) % 20000, "
        "(g * 104729) % 3600000, 1, 0, extract(epoch from now())::bigint FROM generate_series(1, $1::int) g",
        {n});
  c.Run("INSERT INTO devices(uuid, playerid) SELECT 'device-' || g, 'P' || lpad(g::text, 7, '0') "
        "FROM generate_series(1, $1::int) g",
        {n});
  c.Run("INSERT INTO follows(follower, followee) SELECT DISTINCT 'P' || lpad(g::text, 7, '0'), "
        "'P' || lpad((((g * 31 + k * 7919) % $1::int) + 1)::text, 7, '0') FROM generate_series(1, $1::int) g, "
        "generate_series(1, 5) k WHERE ((g * 31 + k * 7919) % $1::int) + 1 <> g ON CONFLICT DO NOTHING",
        {n});
  c.Run("INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
        "problemtime, lives, theme, calc, keys, playcount, likescount, timestamp) SELECT 'L' || lpad(g::text, 7, '0'), "
        "'P' || lpad(((g % $1::int) + 1)::text, 7, '0'), 'Level ' || g, 'A seeded level', 'SEEDREX', '3,7', "
        "1 + g % 4, 10, 3, 0, 0, 0, (g * 37) % 500, 0, 1600000000 + (g::bigint * 7777) % 100000000 "
        "FROM generate_series(1, $2::int) g",
        {n, m});
  c.Run("INSERT INTO likes(levelid, playerid) SELECT DISTINCT 'L' || lpad(g::text, 7, '0'), "
        "'P' || lpad((((g * 13 + k * 101) % $1::int) + 1)::text, 7, '0') FROM generate_series(1, $2::int) g, "
        "generate_series(1, 3) k WHERE (g + k) % 4 <> 0 ON CONFLICT DO NOTHING",
        {n, m});
  c.Exec("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE likes.levelid = levels.id)");
  c.Exec("INSERT INTO news(actor, type, levelid, score, timestamp) SELECT userid, 'NEWLEVEL', id, 0, 0 FROM levels");
  c.Exec("COMMIT");
  c.Exec("ANALYZE");
  std::vector<std::string> pids, lids;
  for (int i = 1; i <= players; ++i) {
    std::string s = std::to_string(i);
    pids.push_back("P" + std::string(7 - s.size(), '0') + s);
  }
  for (int i = 1; i <= levels; ++i) {
    std::string s = std::to_string(i);
    lids.push_back("L" + std::string(7 - s.size(), '0') + s);
  }
  WriteIds(ids, pids, lids);
  std::printf("seeded %d players and %d levels into PostgreSQL\n", players, levels);
}

}  // namespace

int main(int argc, char** argv) {
  std::string db, ids;
  int players = 10000, levels = 100000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--db") db = argv[i + 1];
    else if (a == "--players") players = std::atoi(argv[i + 1]);
    else if (a == "--levels") levels = std::atoi(argv[i + 1]);
    else if (a == "--ids") ids = argv[i + 1];
  }
  if (db.empty() || players < 1 || levels < 0) {
    std::fprintf(stderr, "usage: brontix-server-seed --db FILE|postgresql://... [--players N] [--levels N] [--ids DIR]\n");
    return 2;
  }
  if (db.rfind("postgresql://", 0) == 0) {
    SeedPostgres(db, players, levels, ids);
    return 0;
  }
  { SqlStore schema(std::make_shared<SqliteDatabase>(db, 1, true)); }

  SqliteConnection c(db);
  c.Exec("PRAGMA journal_mode=WAL");
  c.Exec("PRAGMA synchronous=OFF");
  IdGenerator idGen;
  std::mt19937 rng(42);
  c.Exec("BEGIN IMMEDIATE");
  std::vector<std::string> pids, lids;
  for (int i = 0; i < players; ++i) {
    const std::string id = idGen.Next();
    c.Prepare(
         "INSERT OR IGNORE INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, "
         "playmillis, rpglevel, created, seen) "
         "VALUES(?, ?, ?, ?, ?, 'AA5500', 'GB', 'United Kingdom', ?, ?, 1, 0, strftime('%s','now'))")
        .Bind(1, id)
        .Bind(2, idGen.Next())
        .Bind(3, "PLAYER" + std::to_string(i) + "REX")
        .Bind(4, static_cast<int>(rng() % 4))
        .Bind(5, static_cast<int>(rng() % 5))
        .Bind(6, static_cast<int>(rng() % 20000))
        .Bind(7, static_cast<std::int64_t>(rng() % 3600000))
        .Run();
    c.Prepare("INSERT OR IGNORE INTO devices(uuid, playerid) VALUES(?, ?)")
        .Bind(1, "device-" + std::to_string(i))
        .Bind(2, id)
        .Run();
    pids.push_back(id);
  }
  for (const auto& p : pids)
    for (int k = 0; k < 5; ++k) {
      const std::string& other = pids[rng() % pids.size()];
      if (other != p)
        c.Prepare("INSERT OR IGNORE INTO follows(follower, followee) VALUES(?, ?)").Bind(1, p).Bind(2, other).Run();
    }
  for (int i = 0; i < levels; ++i) {
    const std::string id = idGen.Next();
    lids.push_back(id);
    const std::string& owner = pids[rng() % pids.size()];
    const int likes = static_cast<int>(rng() % 4);
    c.Prepare(
         "INSERT OR IGNORE INTO levels(id, userid, levelname, leveldescription, playername, timestables, "
         "problemtypes, problemtime, lives, theme, calc, keys, playcount, likescount, timestamp) "
         "VALUES(?, ?, ?, 'A seeded level', 'SEEDREX', '3,7', ?, 10, 3, 0, 0, 0, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, owner)
        .Bind(3, "Level " + std::to_string(i))
        .Bind(4, static_cast<int>(1 + rng() % 4))
        .Bind(5, static_cast<int>(rng() % 500))
        .Bind(6, likes)
        .Bind(7, static_cast<std::int64_t>(1600000000 + rng() % 100000000))
        .Run();
    for (int k = 0; k < likes; ++k)
      c.Prepare("INSERT OR IGNORE INTO likes(levelid, playerid) VALUES(?, ?)")
          .Bind(1, id)
          .Bind(2, pids[rng() % pids.size()])
          .Run();
    c.Prepare("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'NEWLEVEL', ?, 0, 0)")
        .Bind(1, owner)
        .Bind(2, id)
        .Run();
  }
  // Likes drawn twice for one player were ignored; keep the counts true.
  c.Exec("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE likes.levelid = levels.id)");
  c.Exec("COMMIT");
  WriteIds(ids, pids, lids);
  std::printf("seeded %d players and %d levels into %s\n", players, levels, db.c_str());
  return 0;
}
