// Asking the game server: the request goes out at once, the routine carries on the frame after
// the reply, and the reply reads as a record or says why it does not.
#include "core/ServerRequest.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/Behaviour.h"
#include "tests/harness/FakeHttp.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

// Runs one request as a routine and keeps what came back, so a test can look between frames at how
// far it got. The optionals stay empty until the await on the server resumes.
struct Asker : Behaviour {
  bool waitConnected = false;
  bool asked = false;
  std::optional<ServerReply> reply;
  std::optional<Level> level;
  Routine Ask() {
    if (waitConnected) co_await WaitConnected(engine());
    Form form;
    form.Add("id", "ABCDEFGH");
    asked = true;
    ServerReply r = co_await AskServer(engine(), "/level", form);
    // The level is read before r is copied, so a reason that reading leaves in r reaches the
    // stored reply too.
    level = r.Read<Level>();
    reply = r;
  }
};

class ServerRequestTest : public ::testing::Test {
 protected:
  ServerRequestTest() : http(FakeHttp::Install(h.engine)) {
    h.gm.ServerURL = "http://game.test";
    asker = h.engine.Create("Asker")->Add<Asker>();
  }
  // Must stay declared before http: members are initialised in declaration order, and http is
  // obtained from h.engine.
  Harness h;
  FakeHttp& http;
  Asker* asker;
};

TEST_F(ServerRequestTest, PostsAtOnceAndCarriesOnTheFrameAfterTheReply) {
  asker->StartRoutine(asker->Ask());
  // No frame has run yet, so the routine must have got as far as posting inside StartRoutine
  // itself.
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].url, "http://game.test/level");
  EXPECT_EQ(http.requests[0].form.Encode(), "id=ABCDEFGH");
  h.Frames(3);
  EXPECT_FALSE(asker->reply);
  FakeHttp::Reply(&http.requests[0], R"({"levelname": "Dino Dash", "lives": 4})");
  // The reply's arrival alone does not resume the routine; the next frame does.
  EXPECT_FALSE(asker->reply);
  h.Frames(1);
  ASSERT_TRUE(asker->reply);
  ASSERT_TRUE(asker->level);
  EXPECT_EQ(asker->level->levelname, "Dino Dash");
  EXPECT_EQ(asker->level->lives, 4);
}

TEST_F(ServerRequestTest, NoReplyOrOneThatIsNoRecordReadsAsNothingAndSaysWhy) {
  struct Case {
    // Three ways to get no level: no connection at all, a body that is plain text, and valid JSON
    // that is an array rather than an object.
    bool networkError;
    std::string body;
  } cases[] = {{true, ""}, {false, "Missing"}, {false, "[1, 2]"}};
  for (const Case& c : cases) {
    // Each case has its own engine and fake, so requests[0] is that case's request and nothing
    // carries over.
    Harness fresh;
    FakeHttp& net = FakeHttp::Install(fresh.engine);
    auto* a = fresh.engine.Create("Asker")->Add<Asker>();
    a->StartRoutine(a->Ask());
    if (c.networkError) {
      FakeHttp::Fail(&net.requests[0]);
    } else {
      FakeHttp::Reply(&net.requests[0], c.body);
    }
    fresh.Frames(1);
    ASSERT_TRUE(a->reply) << c.body;
    EXPECT_FALSE(a->level) << c.body;
    EXPECT_FALSE(a->reply->why.empty()) << c.body;
    if (c.networkError) {
      EXPECT_EQ(a->reply->why, "Could not connect to server");
    }
  }
}

TEST_F(ServerRequestTest, WaitsForTheConnectionBeforePosting) {
  h.gm.IsConnected = false;
  asker->waitConnected = true;
  asker->StartRoutine(asker->Ask());
  h.Frames(2);
  EXPECT_TRUE(http.requests.empty());
  h.gm.IsConnected = true;
  // Setting the flag posts nothing by itself; the waiting routine notices it on the next frame.
  EXPECT_TRUE(http.requests.empty());
  h.Frames(1);
  EXPECT_EQ(http.requests.size(), 1u);
}

}  // namespace
}  // namespace brontix
