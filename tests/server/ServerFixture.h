#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/RecordReader.h"
#include "tests/server/Api.h"
#include "tests/server/PgCluster.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {

inline constexpr const char* kKey = "BRONTIXDEV";

// Reads a reply body as the game would; fails the test when it does not read.
template <class T>
T Read(const Reply& reply) {
  std::string why;
  auto r = ReadRecord<T>(reply.body, &why);
  EXPECT_TRUE(r.has_value()) << "status " << reply.status << ", body '" << reply.body.substr(0, 200) << "': " << why;
  return r.value_or(T{});
}

struct Ran {
  int status = -1;
  std::string out;  // stdout and stderr together
};

// A different typed name for each number, in letters only as names are: 0 A, 25 Z, 26 BA, ...
inline std::string LettersFor(int i) {
  std::string s;
  do s.insert(s.begin(), static_cast<char>('A' + i % 26)), i /= 26;
  while (i > 0);
  return s;
}

// Runs brontix-server once with these arguments, as an operator would at a shell.
Ran RunServer(const std::string& args, const std::string& prefix = "");

// Three 12 x 12 grids as the game uploads them.
struct Grids {
  int corrects[12][12] = {};
  int incorrects[12][12] = {};
  int correcttimes[12][12] = {};
};

// A fresh server on its own temporary database for each test: a SQLite file, or
// a new database on the shared throwaway PostgreSQL cluster when the suite runs
// with BRONTIX_TEST_STORE=postgresql.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = OnPostgres() ? PgCluster::Shared().NewDatabase() : dir_.File("brontix.db");
    Start();
  }

  void Start(ServerProcess::Options extra = {}) {
    extra.db = db_;
    server_ = std::make_unique<ServerProcess>(extra);
    ASSERT_TRUE(server_->Started());
    api_ = std::make_unique<Api>(server_->Port(), kKey);
  }
  int Stop(int signal) { return server_->Stop(signal); }
  // The same database, served again with these flags.
  void StartWith(std::vector<std::string> args, bool withStderr = false) {
    ServerProcess::Options o;
    o.args = std::move(args);
    o.withStderr = withStderr;
    Start(std::move(o));
  }

  // The same database, served on a clock the test moves with MoveClock (libfaketime reads the
  // offset from a file at each look at the time).
  void StartOnMovableClock(std::vector<std::string> args = {});
  // "+28500": seconds ahead of the real time.
  void MoveClock(const std::string& offset) const;

  Reply Post(const std::string& path, const Fields& fields) const { return api_->Post(path, fields); }
  // Runs one statement on the database beside the server, for data an older server could have
  // stored (a name from before names were checked) that no route can make today.
  void RunSql(const std::string& sql) const;

  // Creates a player on the device and returns the new id.
  std::string NewPlayer(const std::string& typed, const std::string& uuid = "11111111-1111-4111-8111-111111111111",
                        const std::string& ending = "RAPTOR") const;
  // The public id others see for the player of this secret code.
  std::string PublicId(const std::string& code) const;
  // Creates a level by the player and returns the stored copy.
  // Each level made a second after the one before unless a time is given, so an order by time
  // differs from one by creation only when a test says so.
  Level AddLevel(const std::string& creator, const std::string& name = "Dino Dash",
                 const std::string& timestables = "3,7",
                 std::optional<std::int64_t> timestamp = std::nullopt) const;
  static Fields SaveForm(const std::string& id, int score, const std::string& levelid, int levelscore,
                         const std::string& playtime, const Grids& grids);
  SaveData Save(const std::string& id, int score, const std::string& levelid = "OFFICIAL1", int levelscore = 0,
                const Grids& grids = {}) const;

  // Unix seconds now: the stamp of a result given just now.
  static std::int64_t Now();
  // Moves the player's clock of counted play back, as if their last result (or their making)
  // had come that long ago, so a test may send more honest play than its own run has lasted.
  void SinceLastResult(const std::string& id, int seconds) const;

  mutable std::int64_t nextTimestamp_ = 1700000000;
  TempDir dir_;
  std::string db_;  // the file or postgresql:// address the server runs on
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<Api> api_;
};

}  // namespace brontix::test
