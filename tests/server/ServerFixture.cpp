/*
 * Carries out what the server tests ask of the fixture: making players and levels through the real
 * routes, building result forms, running the server binary once, and reaching behind the server
 * into its database or clock. The ids that the routes return feed the later calls. Direct database
 * work opens a connection of its own to `db_` while the server runs, and picks PostgreSQL or
 * SQLite by `OnPostgres()`. Helpers that return a value record a failure and carry on, so a broken
 * reply may also show up in later checks.
 */
#include "tests/server/ServerFixture.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "server/PgConnection.h"
#include "server/SqliteConnection.h"

namespace brontix::test {
namespace {

// Twelve numbers with eleven commas and none at the ends: a row with only index 6 set to 1 gives
// "0,0,0,0,0,0,1,0,0,0,0,0".
std::string Joined(const int (&row)[12]) {
  std::string s;
  for (int j = 0; j < 12; ++j) {
    if (j) s += ',';
    s += std::to_string(row[j]);
  }
  return s;
}

}  // namespace

// The whole line goes through the shell, so `args` is split and quoted by its rules. `prefix` is
// joined straight onto the binary's path and must bring its own trailing space.
Ran RunServer(const std::string& args, const std::string& prefix) {
  Ran r;
  FILE* p = popen((prefix + BRONTIX_SERVER_BIN + " " + args + " 2>&1").c_str(), "r");
  // Leaves status at -1, which no normal exit can give.
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Called only after the output is read to its end; closing sooner could cut off a command that
  // is still writing.
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

void ServerTest::RunSql(const std::string& sql) const {
  if (OnPostgres()) {
    PGconn* c = PQconnectdb(db_.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    // Only a statement that returns no rows passes: a SELECT would report PGRES_TUPLES_OK and fail
    // here. The message belongs to the connection, so it is read before PQfinish.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
  // The server may hold a lock on the file; wait up to ten seconds for it and do not fail at once.
  sqlite3_busy_timeout(db, 10000);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string ServerTest::NewPlayer(const std::string& typed, const std::string& uuid,
                                  const std::string& ending) const {
  // The name is sent joined, as in "ANNA" + "RAPTOR", and the typed part goes again by itself in
  // "test".
  const Reply r = Post("/new", {{"uuid", uuid},
                                {"name", typed + ending},
                                {"age", "1"},
                                {"dinotype", "0"},
                                {"dinocolor", "AA5500"},
                                {"countrycode", "GB"},
                                {"country", "United Kingdom"},
                                {"test", typed}});
  EXPECT_EQ(r.status, 200) << r.body;
  return r.body;
}

void ServerTest::StartOnMovableClock(std::vector<std::string> args) {
  const std::string lib = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
  ASSERT_TRUE(std::filesystem::exists(lib)) << "scripts/setup installs libfaketime";
  // The offset file has to exist before the server starts, as the server looks at it from its
  // first reading of the time.
  MoveClock("+0");
  ServerProcess::Options o;
  o.args = std::move(args);
  // Without caching, a later `MoveClock` takes effect in the running server. The monotonic clock
  // stays real, so waits measured on it do not jump. Only the server gets these settings; the
  // test's own clock, and so `Now`, does not move.
  o.env = {{"LD_PRELOAD", lib}, {"FAKETIME_TIMESTAMP_FILE", dir_.File("clock-offset")}, {"FAKETIME_NO_CACHE", "1"},
           {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}};
  // The old server must be gone before the new one opens the same database.
  if (server_) server_->Stop(SIGTERM);
  Start(std::move(o));
}

// The temporary stream replaces the old offset and closes at the end of the statement, so the file
// is complete when this returns.
void ServerTest::MoveClock(const std::string& offset) const { std::ofstream(dir_.File("clock-offset")) << offset << "\n"; }

// This is a real sign-in, so it uses up anything "/user" tells a player only once.
std::string ServerTest::PublicId(const std::string& code) const {
  const auto p = Read<Profile>(Post("/user", {{"id", code}}));
  EXPECT_TRUE(p.publicid.has_value());
  return p.publicid.value_or("");
}

Level ServerTest::AddLevel(const std::string& creator, const std::string& name,
                           const std::string& timestables,
                           std::optional<std::int64_t> timestamp) const {
  // The first level gets 1700000000, the next 1700000001. A given time leaves the counter where it
  // was.
  const std::int64_t at = timestamp ? *timestamp : nextTimestamp_++;
  return Read<Level>(Post("/addlevel", {{"id", creator},
                                        {"timestables", timestables},
                                        {"problemtime", "10"},
                                        {"problemtypes", "1"},
                                        {"lives", "3"},
                                        {"levelname", name},
                                        {"leveldescription", "Fast facts"},
                                        {"theme", "2"},
                                        {"calc", "1"},
                                        {"keys", "0"},
                                        {"playername", "ignored"},
                                        {"timestamp", std::to_string(at)}}));
}

std::int64_t ServerTest::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void ServerTest::SinceLastResult(const std::string& id, int seconds) const {
  // `until` is held in milliseconds: 60 seconds take 60000 off whatever is stored, so repeated
  // calls add up.
  const std::int64_t millis = static_cast<std::int64_t>(seconds) * 1000;
  if (OnPostgres()) {
    server::PgConnection(db_).Run("UPDATE play_clocks SET until = until - $1 WHERE playerid = $2",
                                  {std::to_string(millis), id});
  } else {
    server::SqliteConnection c(db_);
    c.Prepare("UPDATE play_clocks SET until = until - ? WHERE playerid = ?").Bind(1, millis).Bind(2, id).Run();
  }
}

Fields ServerTest::SaveForm(const std::string& id, int score, const std::string& levelid, int levelscore,
                            const std::string& playtime, const Grids& g) {
  Fields f = {{"id", id},
              {"name", "ANYRAPTOR"},
              {"score", std::to_string(score)},
              {"levelid", levelid},
              {"levelcreator", "XAWLNJIT"},
              {"levelscore", std::to_string(levelscore)},
              {"playtime", playtime},
              {"timestamp", std::to_string(Now())}};
  // Field numbers start at 0 while tables start at 1: "corrects2" carries the 3 times table, and
  // its index 6 is 3 x 7.
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    f.emplace_back("corrects" + n, Joined(g.corrects[i]));
    f.emplace_back("incorrects" + n, Joined(g.incorrects[i]));
    f.emplace_back("correcttimes" + n, Joined(g.correcttimes[i]));
  }
  return f;
}

SaveData ServerTest::Save(const std::string& id, int score, const std::string& levelid, int levelscore,
                          const Grids& grids) const {
  // Each save claims 12.5 seconds of play; a test that needs another time posts `SaveForm` itself.
  return Read<SaveData>(Post("/save", SaveForm(id, score, levelid, levelscore, "12.5", grids)));
}

}  // namespace brontix::test
