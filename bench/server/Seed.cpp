// brontix-server-seed --db FILE|postgresql://... [--players N] [--levels N] [--ids DIR]
//                     [--news N] [--hot-likes N] [--class N]
// brontix-server-seed --db ... --ids DIR --floor SECONDS [--floor-writers N]
// Fills a fresh database for load runs. It goes straight to SQL in one
// transaction (the routes would take minutes for 100,000 levels) but lets the
// server's own store create the schema first, so the rows match what it writes.
// With --ids it writes every player id to DIR/players and 2,000 level ids to DIR/levels
// for the load scripts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <fstream>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "server/IdGenerator.h"
#include "server/TeacherAuth.h"
#include "server/PgConnection.h"
#include "server/PgDatabase.h"
#include "server/SqlStore.h"
#include "server/SqliteConnection.h"
#include "server/SqliteDatabase.h"

using namespace brontix::server;

namespace {

// Does nothing without a directory. The fixed seed makes the same lists give the same picks.
void WriteIds(const std::string& dir, const std::vector<std::string>& players, const std::vector<std::string>& levels) {
  if (dir.empty()) return;
  std::mt19937 rng(7);
  std::ofstream p(dir + "/players"), l(dir + "/levels");
  // Every player: the load takes them in turn, so no one player sends more than a child could.
  for (const auto& id : players) p << id << "\n";
  // Drawn with replacement, so a level may stand in the file more than once; with no levels the
  // file stays empty.
  for (int i = 0; i < 2000 && !levels.empty(); ++i) l << levels[rng() % levels.size()] << "\n";
}

// The same shape of data made inside PostgreSQL, where generate_series is quick.
void SeedPostgres(const std::string& db, int players, int levels, std::vector<std::string>& pids, std::vector<std::string>& lids) {
  { SqlStore schema(std::make_shared<PgDatabase>(db, 1)); }
  // The schema store above has its own scope, so it is gone before this connection opens its
  // transaction.
  PgConnection c(db);
  const std::string n = std::to_string(players), m = std::to_string(levels);
  c.Exec("BEGIN");
  // Everything derives from the row number g: 12 gives id P0000012, name PLAYER12REX and score 12
  // * 7919 % 20000 = 15028. The bigint casts keep the products from overflowing a 32-bit integer,
  // which g * 104729 would do from g = 20506. Seven digits hold numbers up to 9999999, and lpad
  // would cut longer ones.
  c.Run("INSERT INTO players(id, publicid, name, age, dinotype, dinocolor, countrycode, country, score, playmillis, "
        "rpglevel, created, seen) SELECT 'P' || lpad(g::text, 7, '0'), 'Q' || lpad(g::text, 7, '0'), "
        "'PLAYER' || g || 'REX', g % 4, g % 5, 'AA5500', 'GB', 'United Kingdom', (g::bigint * 7919) % 20000, "
        "(g::bigint * 104729) % 3600000, 1, 0, extract(epoch from now())::bigint FROM generate_series(1, $1::int) g",
        {n});
  // Uses the same id formula as the players, so device-12 belongs to P0000012 without a lookup.
  c.Run("INSERT INTO devices(uuid, playerid) SELECT 'device-' || g, 'P' || lpad(g::text, 7, '0') "
        "FROM generate_series(1, $1::int) g",
        {n});
  // Up to five follows a player. With 10000 players, g = 1 and k = 1 gives 7950 + 1, so P0000001
  // follows P0007951. The WHERE drops a player following themselves, and DISTINCT drops the
  // repeats that a small number of players brings.
  c.Run("INSERT INTO follows(follower, followee) SELECT DISTINCT 'P' || lpad(g::text, 7, '0'), "
        "'P' || lpad((((g::bigint * 31 + k * 7919) % $1::int) + 1)::text, 7, '0') FROM generate_series(1, $1::int) g, "
        "generate_series(1, 5) k WHERE ((g::bigint * 31 + k * 7919) % $1::int) + 1 <> g ON CONFLICT DO NOTHING",
        {n});
  // Level g belongs to player g % players + 1, so with ten players level 10 goes to P0000001. The
  // likes count starts at 0 and is filled in once the likes exist.
  c.Run("INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
        "problemtime, lives, theme, calc, keys, playcount, likescount, timestamp) SELECT 'L' || lpad(g::text, 7, '0'), "
        "'P' || lpad(((g % $1::int) + 1)::text, 7, '0'), 'Level ' || g, 'A seeded level', 'SEEDREX', '3,7', "
        "1 + g % 4, 10, 3, 0, 0, 0, (g * 37) % 500, 0, 1600000000 + (g::bigint * 7777) % 100000000 "
        "FROM generate_series(1, $2::int) g",
        {n, m});
  // k runs from 1 to 3 and the WHERE drops the one where g + k is a multiple of 4. Level 4 keeps
  // all three, level 1 loses k = 3 and keeps two; with few players some of these may be the same
  // player and count once.
  c.Run("INSERT INTO likes(levelid, playerid) SELECT DISTINCT 'L' || lpad(g::text, 7, '0'), "
        "'P' || lpad((((g::bigint * 13 + k * 101) % $1::int) + 1)::text, 7, '0') FROM generate_series(1, $2::int) g, "
        "generate_series(1, 3) k WHERE (g + k) % 4 <> 0 ON CONFLICT DO NOTHING",
        {n, m});
  // Counted from the rows themselves, so the figure agrees with them even where repeats were
  // dropped.
  c.Exec("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE likes.levelid = levels.id)");
  // Within the 90 days news is kept.
  c.Exec("INSERT INTO news(actor, type, levelid, score, timestamp) SELECT userid, 'NEWLEVEL', id, 0, "
         "extract(epoch from now())::bigint - seq % 7000000 FROM levels");
  c.Exec("COMMIT");
  // Gives the query planner statistics for the rows just loaded; it comes after the commit so that
  // they are already in place.
  c.Exec("ANALYZE");
  // Builds the ids here by the rule the SQL used instead of reading them back: 12 has two digits,
  // so five zeros go before it. Both formulas must change together.
  for (int i = 1; i <= players; ++i) {
    std::string s = std::to_string(i);
    pids.push_back("P" + std::string(7 - s.size(), '0') + s);
  }
  for (int i = 1; i <= levels; ++i) {
    std::string s = std::to_string(i);
    lids.push_back("L" + std::string(7 - s.size(), '0') + s);
  }
  std::printf("seeded %d players and %d levels into PostgreSQL\n", players, levels);
}


// Rows inserted a few hundred to a statement.
void Bulk(SqlSession& s, const std::string& head, size_t columns, const std::vector<SqlValue>& values) {
  // The values lie flat, row after row, so their number must be a multiple of columns. 1000 rows
  // of 2 columns go out as statements of 400, 400 and 200 rows, and an empty list sends nothing.
  // The limit keeps the bound values of a statement down: 2800 at 7 columns.
  const size_t perStatement = 400;
  for (size_t at = 0; at < values.size(); at += perStatement * columns) {
    const size_t rows = std::min(perStatement, (values.size() - at) / columns);
    std::string sql = head + " VALUES";
    for (size_t r = 0; r < rows; ++r) sql += (r ? ", (" : "(") + SqlDialect::Marks(columns) + ")";
    s.Run(sql, std::vector<SqlValue>(values.begin() + static_cast<long>(at),
                                     values.begin() + static_cast<long>(at + rows * columns)));
  }
}

// A field left at 0 adds nothing. The like rows and the children are also capped by the number of
// players, since each needs a player of its own.
struct Extras {
  int news = 0;       // news rows in all, TOPSCORE events added to the NEWLEVEL ones
  int hotLikes = 0;   // likes on one level, HOTLEVEL
  int classSize = 0;  // children in one class of teacher bench@school.test
};

// Written once for both databases, through the server's own sessions.
void SeedExtras(SqlDatabase& db, const std::vector<std::string>& pids, const std::vector<std::string>& lids,
                const Extras& x, int levels) {
  const long long now = std::time(nullptr);
  std::mt19937 rng(9);
  db.Write([&](SqlSession& s) {
    std::vector<SqlValue> v;
    // Counting starts at levels because each level already has its NEWLEVEL row: 100000 levels and
    // news 150000 add 50000 rows, while news at or below the level count adds none.
    for (int i = levels; i < x.news && !lids.empty(); ++i)
      v.insert(v.end(), {pids[rng() % pids.size()], "TOPSCORE", lids[rng() % lids.size()],
                         static_cast<int>(rng() % 1000), now - static_cast<long long>(rng() % 7000000)});
    Bulk(s, "INSERT INTO news(actor, type, levelid, score, timestamp)", 5, v);
    if (x.hotLikes > 0) {
      // HOTLEVEL is not added to lids, so WriteIds does not put it in the levels file; a script
      // has to name it itself.
      s.Run("INSERT INTO levels(id, userid, levelname, leveldescription, playername, timestables, problemtypes, "
            "problemtime, lives, theme, calc, keys, playcount, likescount, timestamp) "
            "VALUES('HOTLEVEL', ?, 'Hot', 'A much liked level', 'SEEDREX', '3,7', 1, 10, 3, 0, 0, 0, 0, ?, ?)",
            {pids[0], x.hotLikes, now});
      v.clear();
      // Takes the players in order, one like each, so no pair of level and player comes twice.
      for (int i = 0; i < x.hotLikes && i < static_cast<int>(pids.size()); ++i) v.insert(v.end(), {"HOTLEVEL", pids[i]});
      Bulk(s, "INSERT INTO likes(levelid, playerid)", 2, v);
    }
    if (x.classSize > 0) {
      // Hashed by the server's own function, so the stored value has the form the server's code
      // makes.
      s.Run("INSERT INTO teachers(email, school, passwordhash, mustchange) VALUES('bench@school.test', 'Bench', ?, 0)",
            {TeacherAuth::HashPassword("bench password 1")});
      // Selects from the whole teachers table, which gives one class only while this teacher is
      // the only one; hence the need for a fresh database.
      s.Run("INSERT INTO classes(teacherid, name, joincode) SELECT id, 'Bench class', 'BENCHX' FROM teachers");
      std::vector<SqlValue> members, plays, facts, stats, checks;
      // 144 numbers joined by commas, running 0,1,2,3,4,0 and so on; the same text serves for all
      // three stats columns.
      const std::string grid = [] {
        std::string g;
        for (int k = 0; k < 144; ++k) g += (k ? "," : "") + std::to_string(k % 5);
        return g;
      }();
      for (int i = 0; i < x.classSize && i < static_cast<int>(pids.size()); ++i) {
        const std::string& id = pids[static_cast<size_t>(i)];
        members.insert(members.end(), {id, now});
        plays.insert(plays.end(), {id, now - static_cast<long long>(rng() % 500000), 60000});
        // 24 facts a child, 6 apart. As 24 * 6 = 144, they go round exactly once and none repeats:
        // child 1 gets 1, 7, 13 up to 139. Boxes run from 1 to 4, and each fact is due a day from
        // now.
        for (int f = 0; f < 24; ++f)
          facts.insert(facts.end(), {id, (i + f * 6) % 144, 1 + f % 4, now + 86400, "", std::to_string(now) + ":900:1"});
        stats.insert(stats.end(), {id, grid, grid, grid});
        checks.insert(checks.end(), {id, "c" + std::to_string(i), now, 20, "6x7,8x3", "42,24", "2000,2500"});
      }
      // Members are stored as pairs of player and time, hence the step of 2. The class id comes
      // from a SELECT, which Bulk's VALUES form cannot express, so each child takes a statement of
      // its own.
      for (size_t k = 0; k < members.size(); k += 2)
        s.Send("INSERT INTO class_members(classid, playerid, joined) SELECT id, ?, ? FROM classes", {members[k], members[k + 1]});
      Bulk(s, "INSERT INTO plays(playerid, at, millis)", 3, plays);
      // A class of 30 makes 720 fact rows here, sent as 400 and 320.
      Bulk(s, "INSERT INTO facts(playerid, fact, box, due, fastdays, recent)", 6, facts);
      Bulk(s, "INSERT INTO stats(playerid, corrects, incorrects, correcttimes)", 4, stats);
      Bulk(s, "INSERT INTO checks(playerid, checkid, timestamp, score, questions, answers, times)", 7, checks);
    }
  });
}

// The floor under any store: one statement in each durable transaction, from `writers`
// connections at once, for `seconds`; prints transactions a second.
void Floor(const std::string& db, int writers, double seconds, const std::vector<std::string>& pids) {
  // Shared by all writers, so it must be atomic. The threads hold references to it and to the
  // other locals, which stay alive because they are joined before the return.
  std::atomic<long long> done{0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      // A seed for each writer, so they do not all update the same players in step. The modulo
      // below needs pids not to be empty, which main checks.
      std::mt19937 rng(static_cast<unsigned>(w));
      if (db.rfind("postgresql://", 0) == 0) {
        PgConnection c(db);
        while (std::chrono::steady_clock::now() < end) {
          // With no BEGIN around it, PostgreSQL makes each statement a transaction of its own and
          // commits it before the next.
          c.Run("UPDATE players SET seen = seen + 1 WHERE id = $1", {pids[rng() % pids.size()]});
          ++done;
        }
      } else {
        SqliteConnection c(db, 60000);
        // Makes SQLite sync to disk at each commit; without it the figure would not measure
        // durable transactions.
        c.Exec("PRAGMA synchronous=FULL");
        while (std::chrono::steady_clock::now() < end) {
          // Takes the write lock at once, so writers queue here and not halfway through a
          // transaction.
          c.Exec("BEGIN IMMEDIATE");
          c.Prepare("UPDATE players SET seen = seen + 1 WHERE id = ?").Bind(1, pids[rng() % pids.size()]).Run();
          c.Exec("COMMIT");
          ++done;
        }
      }
    });
  for (auto& t : threads) t.join();
  // Divides by the time asked for: 12000 updates in 10 seconds print 1200. An update begun just
  // before the end still counts.
  std::printf("FLOOR %.0f\n", static_cast<double>(done) / seconds);
}

}  // namespace

// Either measures the floor on a database seeded earlier or seeds a new one. Seeding goes in
// order: schema, main rows, extras, then the id files, since the extras draw on the ids collected
// with the main rows.
int main(int argc, char** argv) {
  std::string db, ids;
  int players = 10000, levels = 100000, floorWriters = 0;
  double floorSeconds = 0;
  Extras extras;
  // Options are read in pairs of name and value, so a last word without a value is not read.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--db") db = argv[i + 1];
    else if (a == "--players") players = std::atoi(argv[i + 1]);
    else if (a == "--levels") levels = std::atoi(argv[i + 1]);
    else if (a == "--ids") ids = argv[i + 1];
    else if (a == "--news") extras.news = std::atoi(argv[i + 1]);
    else if (a == "--hot-likes") extras.hotLikes = std::atoi(argv[i + 1]);
    else if (a == "--class") extras.classSize = std::atoi(argv[i + 1]);
    else if (a == "--floor") floorSeconds = std::atof(argv[i + 1]);
    else if (a == "--floor-writers") floorWriters = std::atoi(argv[i + 1]);
  }
  // No levels at all is allowed, but there must be a player, as owners and followers are drawn
  // from the list by modulo.
  if (db.empty() || players < 1 || levels < 0) {
    std::fprintf(stderr,
                 "usage: brontix-server-seed --db FILE|postgresql://... [--players N] [--levels N] [--ids DIR] "
                 "[--news N] [--hot-likes N] [--class N] | --ids DIR --floor SECONDS [--floor-writers N]\n");
    return 2;
  }
  std::vector<std::string> pids, lids;
  if (floorSeconds > 0) {
    // On a database seeded before: its players, from the ids file.
    std::ifstream in(ids + "/players");
    for (std::string id; std::getline(in, id);) pids.push_back(id);
    if (pids.empty()) return 2;
    // Left out, --floor-writers is 0, which becomes one writer.
    Floor(db, std::max(1, floorWriters), floorSeconds, pids);
    return 0;
  }
  if (db.rfind("postgresql://", 0) == 0) {
    SeedPostgres(db, players, levels, pids, lids);
    auto pg = std::make_shared<PgDatabase>(db, 1);
    SeedExtras(*pg, pids, lids, extras, levels);
    // The extras came after SeedPostgres had run its own ANALYZE, so the statistics are taken
    // again.
    PgConnection(db).Exec("ANALYZE");
    WriteIds(ids, pids, lids);
    return 0;
  }
  { SqlStore schema(std::make_shared<SqliteDatabase>(db, 1, true)); }

  SqliteConnection c(db);
  c.Exec("PRAGMA journal_mode=WAL");
  c.Exec("PRAGMA synchronous=OFF");
  IdGenerator idGen;
  std::mt19937 rng(42);
  // One transaction for all the rows; a commit for each insert would be far slower.
  c.Exec("BEGIN IMMEDIATE");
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
    // An id drawn twice (one in some 10^11): draw again, so device-i stays the i-th player's.
    if (c.Changes() == 0) {
      // Steps back so the loop repeats the same i. Skipping the rest keeps the rejected id out of
      // devices and pids.
      --i;
      continue;
    }
    c.Prepare("INSERT OR IGNORE INTO devices(uuid, playerid) VALUES(?, ?)")
        .Bind(1, "device-" + std::to_string(i))
        .Bind(2, id)
        .Run();
    pids.push_back(id);
  }
  for (const auto& p : pids)
    for (int k = 0; k < 5; ++k) {
      // Five draws a player, but drawing oneself or the same player again adds nothing, so some
      // follow fewer than five.
      const std::string& other = pids[rng() % pids.size()];
      if (other != p)
        c.Prepare("INSERT OR IGNORE INTO follows(follower, followee) VALUES(?, ?)").Bind(1, p).Bind(2, other).Run();
    }
  for (int i = 0; i < levels; ++i) {
    const std::string id = idGen.Next();
    lids.push_back(id);
    const std::string& owner = pids[rng() % pids.size()];
    // From 0 to 3 draws. The count bound below is provisional: three draws that hit one player
    // twice leave two rows, and the UPDATE after the loop sets 2.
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
    // One news row a level, dated at most 7000000 seconds back, about 81 days.
    c.Prepare("INSERT INTO news(actor, type, levelid, score, timestamp) VALUES(?, 'NEWLEVEL', ?, 0, ?)")
        .Bind(1, owner)
        .Bind(2, id)
        .Bind(3, static_cast<std::int64_t>(std::time(nullptr) - rng() % 7000000))
        .Run();
  }
  // Likes drawn twice for one player were ignored; keep the counts true.
  c.Exec("UPDATE levels SET likescount = (SELECT COUNT(*) FROM likes WHERE likes.levelid = levels.id)");
  c.Exec("COMMIT");
  {
    // Opened only after the COMMIT: SQLite allows one writer at a time, and the open transaction
    // would have kept this second connection from writing.
    auto lite = std::make_shared<SqliteDatabase>(db, 1, true);
    SeedExtras(*lite, pids, lids, extras, levels);
  }
  WriteIds(ids, pids, lids);
  std::printf("seeded %d players and %d levels into %s\n", players, levels, db.c_str());
  return 0;
}
