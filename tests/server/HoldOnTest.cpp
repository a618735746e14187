// The embedded server on its own against slow, idle and greedy clients, pipelined
// requests and a database lock held by another process.
#include <signal.h>

#include <atomic>
#include <memory>
#include <thread>

#include "server/PgConnection.h"
#include "server/SqliteConnection.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using HoldOnTest = ServerTest;

std::string FormRequest(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(HoldOnTest, SlowAndIdleClientsDoNotHoldUpAnHonestRequest) {
  RaiseDescriptorLimit();
  const std::string id = NewPlayer("ANNA");
  std::vector<std::unique_ptr<RawConnection>> headers, bodies, idle;
  // Each from an address of its own, as many children would be.
  int client = 0;
  for (int i = 0; i < 100; ++i) {
    headers.push_back(std::make_unique<RawConnection>(server_->Port(), LoopbackAddress(client++)));
    ASSERT_TRUE(headers.back()->Send("POST /user HTTP/1.1\r\nHost: t\r\nX-Slow: "));
    bodies.push_back(std::make_unique<RawConnection>(server_->Port(), LoopbackAddress(client++)));
    ASSERT_TRUE(bodies.back()->Send(
        "POST /user HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 8000\r\n\r\napikey=BRONTIXDEV&id="));
  }
  for (int i = 0; i < 500; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->Port(), LoopbackAddress(client++)));
    ASSERT_TRUE(idle.back()->Connected());
  }
  // One more byte each, as such a client keeps doing.
  for (auto& c : headers) c->Send("a");
  for (auto& c : bodies) c->Send("A");

  const Reply r = Post("/user", {{"id", id}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(Read<Profile>(r).name, "ANNARAPTOR");
  // Every one of them is still connected: the answer did not wait for any to give up.
  for (auto* group : {&headers, &bodies, &idle}) {
    int open = 0;
    for (auto& c : *group) open += c->StillOpen() ? 1 : 0;
    EXPECT_EQ(open, static_cast<int>(group->size()));
  }
}

TEST_F(HoldOnTest, ManyRangesGetOneSmallAnswer) {
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 1900; ++i) ranges += ",0-";
  RawConnection c(server_->Port());
  ASSERT_TRUE(c.Send("GET /json/?fields=countryCode,country HTTP/1.1\r\nHost: t\r\nRange: " + ranges + "\r\n\r\n"));
  const auto r = c.Read();
  EXPECT_TRUE(r.status == 200 || r.status == 416) << r.status;
  EXPECT_EQ(r.headers.find("multipart"), std::string::npos);
  EXPECT_LT(r.body.size(), 200u);
}

TEST_F(HoldOnTest, PipelinedRequestsAreAnsweredInOrder) {
  const std::string id = NewPlayer("ANNA");
  Save(id, 60, "OFFICIAL1", 60);
  std::string all;
  for (int i = 0; i < 50; ++i) {
    switch (i % 3) {
      case 0: all += "GET /json/?fields=countryCode,country HTTP/1.1\r\nHost: t\r\n\r\n"; break;
      case 1: all += FormRequest("/user", "apikey=BRONTIXDEV&id=" + id); break;
      default: all += "GET /nothing-" + std::to_string(i) + " HTTP/1.1\r\nHost: t\r\n\r\n"; break;
    }
  }
  RawConnection c(server_->Port());
  ASSERT_TRUE(c.Send(all));
  for (int i = 0; i < 50; ++i) {
    const auto r = c.Read();
    switch (i % 3) {
      case 0: EXPECT_EQ(Read<GeoData>({r.status, r.body}).countryCode, "GB") << i; break;
      case 1: EXPECT_EQ(Read<Profile>({r.status, r.body}).score, 60) << i; break;
      default: EXPECT_EQ(r.status, 404) << i; break;
    }
  }
}

// Another process holds the lock a save needs: saves fail with 503 in a few
// seconds, more of them at once than there are workers, while reads go on.
TEST_F(HoldOnTest, AnOutsideLockFailsSavesWith503AndReadsGoOn) {
  const std::string id = NewPlayer("ANNA");
  Save(id, 60, "OFFICIAL1", 60);
  // Ten saves each from four children: more than one child could send in a moment would be refused.
  const std::string others[] = {id, NewPlayer("BEN", "22222222-2222-4222-8222-222222222222"), NewPlayer("CAT", "33333333-3333-4333-8333-333333333333"),
                                NewPlayer("DAN", "44444444-4444-4444-8444-444444444444")};
  std::unique_ptr<server::SqliteConnection> sqlite;
  std::unique_ptr<server::PgConnection> pg;
  if (OnPostgres()) {
    pg = std::make_unique<server::PgConnection>(db_);
    pg->Exec("BEGIN");
    pg->Run("SELECT 1 FROM players FOR UPDATE");
  } else {
    sqlite = std::make_unique<server::SqliteConnection>(db_);
    sqlite->Exec("BEGIN IMMEDIATE");
  }

  constexpr int kSaves = 40;
  std::atomic<int> finished{0};
  std::vector<Reply> replies(kSaves);
  std::vector<std::thread> threads;
  for (int i = 0; i < kSaves; ++i)
    threads.emplace_back([&, i] {
      replies[static_cast<size_t>(i)] = Post("/save", SaveForm(others[i % 4], 1000 + i, "OFFICIAL1", 1000 + i, "1", {}));
      ++finished;
    });
  int reads = 0;
  while (finished < kSaves) {
    const Reply r = Post("/user", {{"id", id}});
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(Read<Profile>(r).score, 60);
    ++reads;
  }
  for (auto& t : threads) t.join();
  EXPECT_GT(reads, 0);
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_FALSE(r.body.empty());
  }

  if (pg) pg->Exec("ROLLBACK");
  if (sqlite) sqlite->Exec("ROLLBACK");
  EXPECT_EQ(Save(id, 90, "OFFICIAL1", 30).score, 90);
  EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).score, 90);
}

// Saves answered together share one sync; each answer must still mean "on disk".
TEST_F(HoldOnTest, SigkillDuringConcurrentSavesLosesNoAnsweredSave) {
  constexpr int kPlayers = 16;
  std::vector<std::string> ids;
  for (int i = 0; i < kPlayers; ++i) ids.push_back(NewPlayer("KID" + LettersFor(i)));
  std::vector<int> answered(kPlayers, 0);
  std::atomic<int> total{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i)
    threads.emplace_back([&, i] {
      // Each save adds one point, so the total held is the number of saves written.
      for (;;) {
        const Reply r = Post("/save", SaveForm(ids[static_cast<size_t>(i)], 0, "OFFICIAL1", 1, "1", {}));
        if (r.status != 200) return;
        ++answered[static_cast<size_t>(i)];
        ++total;
      }
    });
  while (total < 200) std::this_thread::yield();
  EXPECT_EQ(Stop(SIGKILL), 128 + SIGKILL);
  for (auto& t : threads) t.join();

  Start();
  for (int i = 0; i < kPlayers; ++i) {
    const int score = Read<Profile>(Post("/user", {{"id", ids[static_cast<size_t>(i)]}})).score;
    // The one in flight may have been written without its answer getting out.
    EXPECT_GE(score, answered[static_cast<size_t>(i)]) << i;
    EXPECT_LE(score, answered[static_cast<size_t>(i)] + 1) << i;
  }
}

}  // namespace
}  // namespace brontix::test

namespace brontix::test {
namespace {

// One failed look-up "from" the address the header names.
int LookUpVia(int port, const std::string& realIp, const std::string& id) {
  RawConnection c(port);
  const std::string body = "apikey=BRONTIXDEV&id=" + id;
  c.Send("POST /user HTTP/1.1\r\nHost: t\r\nX-Real-IP: " + realIp +
         "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body);
  return c.Read().status;
}

// Behind nginx every child shares its address: the guess limit must count each
// child's own, and only a proxy named in the settings may say which that is.
TEST_F(HoldOnTest, BehindATrustedProxyEachChildIsCountedAlone) {
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1", "--guess-limit", "5"});
  for (int i = 0; i < 6; ++i) LookUpVia(server_->Port(), "10.0.0.1", "NOSUCHID");
  EXPECT_EQ(LookUpVia(server_->Port(), "10.0.0.1", anna), 429);
  EXPECT_EQ(LookUpVia(server_->Port(), "10.0.0.2", anna), 200);

  // Not trusted: the header is only a claim, and changing it evades nothing.
  Stop(SIGTERM);
  StartWith({"--guess-limit", "5"});
  for (int i = 0; i < 6; ++i) LookUpVia(server_->Port(), "10.0.1." + std::to_string(i), "NOSUCHID");
  EXPECT_EQ(LookUpVia(server_->Port(), "10.0.9.9", anna), 429);
}

}  // namespace
}  // namespace brontix::test
