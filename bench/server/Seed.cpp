// brontix-server-seed --db FILE [--players N] [--levels N]
// Fills a fresh database for load runs. It goes straight to SQL in one
// transaction (the routes would take minutes for 100,000 levels) but lets the
// server's own store create the schema first, so the rows match what it writes.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "server/IdGenerator.h"
#include "server/SqliteConnection.h"
#include "server/SqliteStore.h"

using namespace brontix::server;

int main(int argc, char** argv) {
  std::string db;
  int players = 10000, levels = 100000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--db") db = argv[i + 1];
    else if (a == "--players") players = std::atoi(argv[i + 1]);
    else if (a == "--levels") levels = std::atoi(argv[i + 1]);
  }
  if (db.empty() || players < 1 || levels < 0) {
    std::fprintf(stderr, "usage: brontix-server-seed --db FILE [--players N] [--levels N]\n");
    return 2;
  }
  { SqliteStore schema(db, 1); }

  SqliteConnection c(db);
  c.Exec("PRAGMA journal_mode=WAL");
  c.Exec("PRAGMA synchronous=OFF");
  IdGenerator ids;
  std::mt19937 rng(42);
  c.Exec("BEGIN IMMEDIATE");
  std::vector<std::string> pids;
  for (int i = 0; i < players; ++i) {
    const std::string id = ids.Next();
    c.Prepare(
         "INSERT OR IGNORE INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, "
         "playmillis, rpglevel, created, seen) "
         "VALUES(?, ?, ?, ?, ?, 'AA5500', 'GB', 'United Kingdom', ?, ?, 1, 0, strftime('%s','now'))")
        .Bind(1, id)
        .Bind(2, ids.Next())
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
    const std::string id = ids.Next();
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
  std::printf("seeded %d players and %d levels into %s\n", players, levels, db.c_str());
  return 0;
}
