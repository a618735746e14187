// A determined stranger guessing codes: per address (an IPv6 /64 as one), behind the proxy
// too, with one budget for the whole server, and join codes and device ids counted alike.
#include <signal.h>

#include <atomic>
#include <thread>

#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using GuessingTest = ServerTest;

constexpr const char* kDevice = "11111111-1111-4111-8111-111111111111";

// Behind nginx (the test's own connections come from the trusted proxy's address), the
// server still gives each child's own address a budget of its own, also on a dual-stack
// socket where that proxy's address arrives v4-mapped.
TEST_F(GuessingTest, BehindTheProxyEachAddressHasItsOwnBudgetAndIPv6CountsBySlash64) {
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--bind", "::", "--trusted-proxy", "127.0.0.1", "--guess-limit", "5"});
  struct Case {
    std::vector<std::string> guessers;  // each misses once, in turn, until the fifth miss
    std::string blocked;                // then refused even with the right code
    std::string free;                   // and this one still plays
  } cases[] = {
      {{"10.0.0.1"}, "10.0.0.1", "10.0.0.2"},
      {{"::ffff:10.0.1.1"}, "10.0.1.1", "10.0.1.2"},
      {{"2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:2:ffff::9"}, "2001:db8:1:2::abcd", "2001:db8:1:3::1"},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(api_->As(c.guessers[i % c.guessers.size()]).Post("/user", {{"id", "NOSUCHID"}}).status, 400);
    EXPECT_EQ(api_->As(c.blocked).Post("/user", {{"id", anna}}).status, 429) << c.blocked;
    EXPECT_EQ(api_->As(c.free).Post("/user", {{"id", anna}}).status, 200) << c.free;
  }
}

// One miss each from more addresses than the table holds used to push a blocked address out,
// with a fresh budget, inside its minute.
TEST_F(GuessingTest, AFloodOfOtherAddressesDoesNotFreeABlockedOne) {
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1", "--guess-limit", "3", "--guess-limit-total", "0"});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(api_->As("192.0.2.1").Post("/user", {{"id", "NOSUCHID"}}).status, 400);
  ASSERT_EQ(api_->As("192.0.2.1").Post("/user", {{"id", anna}}).status, 429);
  // 50,100 other addresses, pipelined on a few connections at once.
  constexpr int kAddresses = 50100, kConnections = 8, kBatch = 200;
  std::vector<std::thread> senders;
  std::atomic<int> answered{0};
  for (int t = 0; t < kConnections; ++t)
    senders.emplace_back([&, t] {
      RawConnection c(server_->Port());
      for (int from = t; from < kAddresses;) {
        std::string batch;
        int n = 0;
        for (; n < kBatch && from < kAddresses; ++n, from += kConnections) {
          const std::string body = "apikey=BRONTIXDEV&id=NOSUCHID";
          batch += "POST /user HTTP/1.1\r\nHost: t\r\nX-Real-IP: 10." + std::to_string(from >> 16) + "." +
                   std::to_string((from >> 8) & 255) + "." + std::to_string(from & 255) +
                   "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n" + body;
        }
        if (!c.Send(batch)) return;
        for (int i = 0; i < n; ++i)
          if (c.Read().status != 0) ++answered;
      }
    });
  for (auto& t : senders) t.join();
  ASSERT_EQ(answered, kAddresses);
  EXPECT_EQ(api_->As("192.0.2.1").Post("/user", {{"id", anna}}).status, 429);
  // A flooder with one miss still plays; a newcomer finds the table full and shares the
  // overflow budget the rest of the flood has spent.
  EXPECT_EQ(api_->As("10.0.0.5").Post("/user", {{"id", anna}}).status, 200);
  EXPECT_EQ(api_->As("198.51.100.1").Post("/user", {{"id", anna}}).status, 429);
}

// Wrong class codes and unknown devices are guesses like wrong secret codes; a device id is
// only ever a version-4 UUID.
TEST_F(GuessingTest, WrongJoinCodesAndUnknownDevicesCountAsGuesses) {
  const std::string anna = NewPlayer("ANNA", kDevice);
  Stop(SIGTERM);
  StartWith({"--guess-limit", "4"});
  for (const char* bad : {"device-7", "", "11111111-1111-1111-8111-111111111111", "11111111-1111-4111-7111-111111111111",
                          "11111111111141118111111111111111", "11111111-1111-4111-8111-11111111111g"})
    EXPECT_EQ(Post("/users", {{"uuid", bad}}).status, 400) << bad;
  EXPECT_EQ(Read<Users>(Post("/users", {{"uuid", kDevice}})).users.size(), 1u);  // not a miss
  EXPECT_EQ(Post("/joinclass", {{"id", anna}, {"code", "ZZZZZZZZ"}}).body, "FAILURE");
  EXPECT_EQ(Post("/joinclass", {{"id", anna}, {"code", "ABCDEFGH"}}).body, "FAILURE");
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "22222222-2222-4222-8222-222222222222"}})).users.empty());
  EXPECT_TRUE(Read<Users>(Post("/users", {{"uuid", "33333333-3333-4333-a333-333333333333"}})).users.empty());
  // Four misses: the address waits out its minute, on every route that looks a code up.
  for (const auto& [path, fields] : std::vector<std::pair<std::string, Fields>>{
           {"/users", {{"uuid", kDevice}}},
           {"/joinclass", {{"id", anna}, {"code", "ZZZZZZZZ"}}},
           {"/user", {{"id", anna}}}}) {
    const Reply r = Post(path, fields);
    EXPECT_EQ(r.status, 429) << path << ": " << r.body;
  }
}

// Many addresses together get one budget a minute; past it every miss is refused and the log
// says so once, naming nobody.
TEST_F(GuessingTest, PastTheServerWideBudgetEveryMissIsRefusedAndTheLogSaysSoOnce) {
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1", "--guess-limit-total", "30"}, true);
  for (int i = 0; i < 30; ++i)
    ASSERT_EQ(api_->As(LoopbackAddress(i)).Post("/user", {{"id", "NOSUCHID"}}).status, 400) << i;
  for (int i = 30; i < 60; ++i)
    EXPECT_EQ(api_->As(LoopbackAddress(i)).Post("/user", {{"id", "NOSUCHID"}}).status, 429) << i;
  // An address that missed in this minute is held back even with a right code; others play on.
  EXPECT_EQ(api_->As(LoopbackAddress(3)).Post("/user", {{"id", anna}}).status, 429);
  EXPECT_EQ(api_->As("10.9.9.9").Post("/user", {{"id", anna}}).status, 200);
  EXPECT_EQ(api_->As("10.9.9.10").Post("/parent/api/child", {{"code", "NOSUCHID"}}).status, 429);
  Stop(SIGTERM);
  const std::string& log = server_->Output();
  const std::string line = "server-wide limit of wrong codes";
  const auto first = log.find(line);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said more than once a minute:\n" << log;
  EXPECT_EQ(log.find("NOSUCHID"), std::string::npos) << log;
  EXPECT_EQ(log.find("127.1."), std::string::npos) << log;
}

// One client opening connection after connection gets its share and no more: the server still
// answers everyone else.
TEST_F(GuessingTest, OneAddressFloodingConnectionsLeavesRoomForEveryoneElse) {
  RaiseDescriptorLimit();
  const std::string anna = NewPlayer("ANNA");
  Stop(SIGTERM);
  StartWith({"--max-connections-per-address", "16"});
  const std::string flooder = LoopbackAddress(7);
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 40; ++i) flood.push_back(std::make_unique<RawConnection>(server_->Port(), flooder));
  // A request on each tells the open ones from those the server closed at once.
  const std::string request = "POST /globalleaderboard HTTP/1.1\r\nHost: t\r\nContent-Type: "
                              "application/x-www-form-urlencoded\r\nContent-Length: 17\r\n\r\napikey=BRONTIXDEV";
  int answered = 0;
  for (auto& c : flood) {
    c->Send(request);
    answered += c->Read().status == 200 ? 1 : 0;
  }
  EXPECT_EQ(answered, 16);
  RawConnection other(server_->Port(), LoopbackAddress(8));
  ASSERT_TRUE(other.Send(request));
  EXPECT_EQ(other.Read().status, 200);
  // Closing some gives the flooder room again, once the server has seen them go.
  flood.resize(10);
  bool room = false;
  for (int tries = 0; tries < 2000 && !room; ++tries) {
    RawConnection again(server_->Port(), flooder);
    room = again.Send(request) && again.Read().status == 200;
  }
  EXPECT_TRUE(room);
}

}  // namespace
}  // namespace brontix::test
