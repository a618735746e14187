// Faults inside units of work, on the database adapters the server runs on: a unit that
// fails takes back only its own writes, and a COMMIT that fails is a failure for every
// unit it held, so no caller hears "saved" of something that is not.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/PgDatabase.h"
#include "server/SqliteDatabase.h"
#include "tests/server/PgCluster.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

using server::SqlSession;

class WriterFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (OnPostgres()) {
      db_ = std::make_unique<server::PgDatabase>(PgCluster::Shared().NewDatabase(), 4);
    } else {
      auto lite = std::make_unique<server::SqliteDatabase>(dir_.File("faults.db"), 2, true);
      sqlite_ = lite.get();
      db_ = std::move(lite);
    }
    // A child row whose parent is missing fails only at COMMIT: its check waits until then.
    db_->Write([](SqlSession& s) {
      s.Exec(s.Dialect().Schema(
          "CREATE TABLE kept(x INTEGER PRIMARY KEY);"
          "CREATE TABLE parent(id INTEGER PRIMARY KEY);"
          "CREATE TABLE child(p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"));
    });
  }

  // Runs the units side by side; on SQLite they queue behind one that holds the writer until
  // all are waiting, so they share one batch and one COMMIT. Whether each one threw.
  std::vector<bool> RunTogether(const std::vector<std::function<void(SqlSession&)>>& units) {
    std::vector<bool> failed(units.size(), false);
    std::atomic<bool> holding{sqlite_ != nullptr};
    std::thread holder;
    if (sqlite_)
      holder = std::thread([&] {
        db_->Write([&](SqlSession&) {
          holding = false;
          while (sqlite_->Waiting() < units.size()) std::this_thread::yield();
        });
      });
    while (holding) std::this_thread::yield();
    std::vector<std::thread> threads;
    for (size_t i = 0; i < units.size(); ++i)
      threads.emplace_back([&, i] {
        try {
          db_->Write(units[i]);
        } catch (const std::exception&) {
          failed[i] = true;
        }
      });
    for (auto& t : threads) t.join();
    if (holder.joinable()) holder.join();
    return failed;
  }

  std::set<long long> Kept() {
    return db_->Read([](SqlSession& s) {
      std::set<long long> out;
      for (const auto r : s.Run("SELECT x FROM kept")) out.insert(r.Int64(0));
      return out;
    });
  }

  static std::function<void(SqlSession&)> Keep(int x) {
    return [x](SqlSession& s) { s.Run("INSERT INTO kept(x) VALUES(?)", {x}); };
  }

  TempDir dir_;
  std::unique_ptr<server::SqlDatabase> db_;
  server::SqliteDatabase* sqlite_ = nullptr;
};

TEST_F(WriterFaultTest, AFailingUnitTakesBackOnlyItsOwnWrites) {
  // Failing by an exception of the unit's own, a statement the database refuses, and a
  // statement sent without waiting (on PostgreSQL its failure is heard at the COMMIT).
  const auto failed = RunTogether({
      Keep(1),
      [](SqlSession& s) {
        s.Run("INSERT INTO kept(x) VALUES(2)");
        throw std::runtime_error("refused half way");
      },
      [](SqlSession& s) {
        s.Run("INSERT INTO kept(x) VALUES(3)");
        s.Run("INSERT INTO no_such_table(x) VALUES(3)");
      },
      [](SqlSession& s) {
        s.Send("INSERT INTO kept(x) VALUES(4)");
        s.Send("INSERT INTO kept(x) VALUES(4)");  // twice
      },
      Keep(5),
  });
  EXPECT_EQ(failed, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(Kept(), (std::set<long long>{1, 5}));
  // The writer goes on.
  db_->Write(Keep(6));
  EXPECT_EQ(Kept(), (std::set<long long>{1, 5, 6}));
}

TEST_F(WriterFaultTest, AFailedCommitFailsEveryUnitItHeldAndKeepsNothing) {
  const auto failed = RunTogether({
      Keep(1),
      [](SqlSession& s) { s.Run("INSERT INTO child(p) VALUES(99)"); },  // no parent 99
      Keep(2),
  });
  if (sqlite_) {
    // One COMMIT for the three: none of them is on disk, and each caller hears so.
    EXPECT_EQ(failed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Kept(), (std::set<long long>{}));
  } else {
    // A transaction each: only the one whose COMMIT failed.
    EXPECT_EQ(failed, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Kept(), (std::set<long long>{1, 2}));
  }
  EXPECT_EQ(db_->Read([](SqlSession& s) { return s.Run("SELECT COUNT(*) FROM child").front().Int(0); }), 0);
  // The connection that failed its COMMIT writes again.
  for (int x = 10; x < 14; ++x) db_->Write(Keep(x));
  EXPECT_EQ(Kept().count(13), 1u);
}

}  // namespace
}  // namespace brontix::test
