#include "platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/Engine.h"
#include "tests/net/RecordingServer.h"

namespace brontix {
namespace {

using test::RecordingServer;
using test::SilentServer;

// Polls until every transfer has finished (loopback answers within milliseconds).
void Drive(CurlHttpClient& client, const std::vector<std::shared_ptr<Transfer>>& transfers) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allDone = [&] {
    for (auto& t : transfers)
      if (!t->done) return false;
    return true;
  };
  while (!allDone() && std::chrono::steady_clock::now() < giveUp) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// A loopback port where nothing listens: connections are refused.
int RefusingPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST(CurlHttpClient, PostsTheFormInOrderUrlEncodedAsUtf8) {
  RecordingServer server;
  server.Reply("/user", R"({"name":"REX"})");
  CurlHttpClient client;
  Form form;
  form.Add("apikey", "BRONTIXDEV").Add("name", "\xC3\x89VA x&y=z").Add("age", "-3");
  auto t = client.Post(server.base() + "/user", form);
  EXPECT_FALSE(t->done);  // nothing happens before a poll
  Drive(client, {t});

  ASSERT_TRUE(t->done);
  EXPECT_FALSE(t->failed()) << t->error;
  EXPECT_EQ(t->status, 200);
  EXPECT_EQ(t->body, R"({"name":"REX"})");
  auto got = server.To("/user");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, "apikey=BRONTIXDEV&name=%C3%89VA%20x%26y%3Dz&age=-3");
  EXPECT_EQ(got[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u) << got[0].contentType;
  // A form server reads the fields back exactly.
  EXPECT_EQ(got[0].params["name"], "\xC3\x89VA x&y=z");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlHttpClient, GetsPathAndQuery) {
  RecordingServer server;
  server.Reply("/json/", R"({"countryCode":"GB","country":"United Kingdom"})");
  CurlHttpClient client;
  auto t = client.Get(server.base() + "/json/?fields=countryCode,country");
  Drive(client, {t});
  ASSERT_TRUE(t->done);
  EXPECT_FALSE(t->failed()) << t->error;
  EXPECT_EQ(t->body, R"({"countryCode":"GB","country":"United Kingdom"})");
  auto got = server.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].path, "/json/");
  EXPECT_EQ(got[0].query, "fields=countryCode,country");
}

TEST(CurlHttpClient, ReportsEachOutcome) {
  struct Case {
    int status;
    std::string reply;
    bool httpError;
    std::string body;
  };
  const Case cases[] = {
      {200, "Missing", false, "Missing"},
      {200, "", false, ""},
      {399, "odd but fine", false, "odd but fine"},
      {400, "bad input", true, ""},
      {403, "wrong or missing api key", true, ""},
      {404, "not here", true, ""},
      {500, "server fault", true, ""},
  };
  RecordingServer server;
  CurlHttpClient client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    server.Reply("/x", c.reply, c.status);
    auto t = client.Post(server.base() + "/x", Form{});
    Drive(client, {t});
    ASSERT_TRUE(t->done);
    EXPECT_FALSE(t->networkError);
    EXPECT_EQ(t->httpError, c.httpError);
    EXPECT_EQ(t->status, c.status);
    EXPECT_EQ(t->body, c.body);
    if (c.httpError) {
      // The server's words are kept for the log.
      EXPECT_NE(t->error.find(std::to_string(c.status)), std::string::npos) << t->error;
      EXPECT_NE(t->error.find(c.reply), std::string::npos) << t->error;
    }
  }
}

TEST(CurlHttpClient, RefusedConnectionIsANetworkErrorWithEmptyBody) {
  CurlHttpClient client;
  auto t = client.Post("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/save", Form{});
  Drive(client, {t});
  ASSERT_TRUE(t->done);
  EXPECT_TRUE(t->networkError);
  EXPECT_FALSE(t->httpError);
  EXPECT_EQ(t->body, "");
  EXPECT_FALSE(t->error.empty());
}

TEST(CurlHttpClient, OnlyWebAddressesAreFetched) {
  CurlHttpClient client;
  auto t = client.Get("file:///etc/hostname");
  Drive(client, {t});
  ASSERT_TRUE(t->done);
  EXPECT_TRUE(t->networkError);
  EXPECT_EQ(t->body, "");
}

TEST(CurlHttpClient, AReplyOverTheLimitFails) {
  RecordingServer server;
  server.Reply("/big", std::string(5000, 'x'));
  CurlHttpClient::Options options;
  options.maxReplyBytes = 1000;
  CurlHttpClient client(options);
  auto t = client.Post(server.base() + "/big", Form{});
  Drive(client, {t});
  ASSERT_TRUE(t->done);
  EXPECT_TRUE(t->networkError);
  EXPECT_EQ(t->body, "");
  EXPECT_NE(t->error.find("larger"), std::string::npos) << t->error;
}

TEST(CurlHttpClient, ManyTransfersAtOnceEachGetTheirOwnReply) {
  RecordingServer server;
  CurlHttpClient client;
  std::vector<std::shared_ptr<Transfer>> transfers;
  for (int i = 0; i < 5; ++i) {
    server.Reply("/p" + std::to_string(i), "reply " + std::to_string(i));
    transfers.push_back(client.Post(server.base() + "/p" + std::to_string(i), Form().Add("i", std::to_string(i))));
  }
  EXPECT_EQ(client.InFlight(), 5u);
  Drive(client, transfers);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(transfers[i]->done);
    EXPECT_EQ(transfers[i]->body, "reply " + std::to_string(i));
  }
  EXPECT_EQ(server.requests().size(), 5u);
}

// The game's frames go on while a server takes the connection and never answers, and other
// requests finish meanwhile; the client drops the hanging transfer cleanly when it goes.
TEST(CurlHttpClient, AServerThatNeverAnswersLeavesFramesRunning) {
  SilentServer silent;
  RecordingServer server;
  std::shared_ptr<Transfer> hanging, quick;
  {
    Engine engine;
    engine.SetHttp(std::make_unique<CurlHttpClient>());
    hanging = engine.http().Post(silent.base() + "/save", Form().Add("apikey", "k"));
    quick = engine.http().Post(server.base() + "/like", Form().Add("apikey", "k"));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!quick->done && std::chrono::steady_clock::now() < giveUp) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const uint64_t before = engine.clock().frame();
    engine.StepFrames(300);
    EXPECT_EQ(engine.clock().frame(), before + 300);
    EXPECT_TRUE(quick->done);
    EXPECT_FALSE(quick->failed()) << quick->error;
    EXPECT_FALSE(hanging->done);
    EXPECT_EQ(static_cast<CurlHttpClient&>(engine.http()).InFlight(), 1u);
  }
  EXPECT_FALSE(hanging->done);  // dropped unfinished, never reported as an answer
}

// With a limit on the whole transfer, a server that takes the request and never answers is a
// network failure like any other, so whoever waits for it can go on.
TEST(CurlHttpClient, AServerThatNeverAnswersFailsAtTheTimeLimit) {
  SilentServer silent;
  CurlHttpClient::Options options;
  options.totalTimeoutMs = 300;
  CurlHttpClient client(options);
  auto hanging = client.Post(silent.base() + "/save", Form().Add("apikey", "k"));
  Drive(client, {hanging});
  ASSERT_TRUE(hanging->done);
  EXPECT_TRUE(hanging->networkError);
  EXPECT_TRUE(hanging->body.empty());
  EXPECT_EQ(client.InFlight(), 0u);
}

// A routine that ends while its request hangs lets go of the transfer: the connection goes
// with it instead of staying open for the rest of the run. A request posted and forgotten
// (nobody keeps the transfer) is still delivered.
TEST(CurlHttpClient, AbandonedTransfersAreDroppedButForgottenPostsStillGo) {
  SilentServer silent;
  RecordingServer server;
  CurlHttpClient client;
  auto hanging = client.Post(silent.base() + "/levels", Form().Add("apikey", "k"));
  client.Poll();
  EXPECT_EQ(client.InFlight(), 1u);
  hanging.reset();  // its routine was stopped
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0u);

  client.Post(server.base() + "/remove", Form().Add("apikey", "k").Add("id", "AB"));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (client.InFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(server.To("/remove").size(), 1u);
  EXPECT_EQ(server.To("/remove")[0].body, "apikey=k&id=AB");
}

}  // namespace
}  // namespace brontix
