// Results on their way through a network that goes wrong: the real game and the real server
// with a proxy between them that loses replies or never answers, and the game killed while a
// result is on its way. Each play reaches the server exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "core/Outbox.h"
#include "core/RecordReader.h"
#include "core/Uuid.h"
#include "tests/e2e/FaultProxy.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

constexpr const char* kKey = "E2EKEY7Q2Z";
constexpr int kRightPerPlay = 2;  // play-level.script solves two problems

int Sum(const StatsObj& s) {
  int total = 0;
  for (int k = 1; k <= 12; ++k) total = std::accumulate(s.Row(k).begin(), s.Row(k).end(), total);
  return total;
}

class OutboxEndToEnd : public ::testing::Test {
 protected:
  OutboxEndToEnd()
      : server_({dir_.File("brontix.db"), {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"}, {}}),
        api_(server_.Port(), kKey),
        proxy_(server_.Port()) {
    code_ = api_.Post("/new", {{"uuid", device_},
                               {"name", "KIMRANNOSAURUS REX"},
                               {"age", "7"},
                               {"dinotype", "0"},
                               {"dinocolor", "AA5500"},
                               {"countrycode", "NZ"},
                               {"country", "New Zealand"},
                               {"test", "KIM"}})
                .body;
    EXPECT_EQ(code_.size(), 8u) << code_;
  }

  std::vector<std::string> Args(const std::string& script) const {
    const std::string host = "127.0.0.1:" + std::to_string(server_.Port());
    return {"--server", proxy_.base(), "--api-key", kKey, "--geo-host", host, "--device-id", device_,
            "--seed", "11", "--headless", "--window", "1280x720", "--script",
            std::string(BRONTIX_E2E_DIR) + "/" + script};
  }
  int RightAnswersKept() {
    const Reply r = api_.Post("/stats", {{"id", code_}});
    std::string why;
    auto stats = ReadRecord<Stats>(r.body, &why);
    return stats ? Sum(stats->corrects) : 0;
  }
  std::vector<Outbox::Entry> Waiting() const {
    std::ifstream in(dir_.File("config/brontix/" + std::string(Outbox::kFile)));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Outbox::Entry> entries;
    EXPECT_TRUE(Outbox::Decode(text.str(), &entries)) << text.str();
    return entries;
  }
  std::set<std::string> ResultIds() const {
    const auto ids = proxy_.PassedField("/save", "resultid");
    return {ids.begin(), ids.end()};
  }

  TempDir dir_;
  ServerProcess server_;
  Api api_;
  FaultProxy proxy_;
  std::string device_ = Uuid::New();
  std::string code_;
};

// Before: a save whose reply was lost was sent again without an id, and each copy counted.
TEST_F(OutboxEndToEnd, ASaveWhoseRepliesAreLostIsOnePlayOnTheServer) {
  ASSERT_TRUE(server_.Started()) << server_.FirstLine();
  ASSERT_FALSE(code_.empty());
  proxy_.SetRule("/save", [](int n) { return n <= 2 ? FaultProxy::Fault::LostReply : FaultProxy::Fault::None; });
  GameResult run = RunGame(Args("play-level.script"), dir_.File(""));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(proxy_.Passed("/save"), 3) << "twice lost, then answered";
  EXPECT_EQ(ResultIds().size(), 1u) << "the same result each time";
  EXPECT_EQ(RightAnswersKept(), kRightPerPlay) << "counted once";
  EXPECT_TRUE(Waiting().empty());
}

// The game killed (kill -9) each time the server has stored a result but not yet answered it:
// nothing is lost on the device, and every play counts exactly once when the server answers.
TEST_F(OutboxEndToEnd, KilledWhileEachResultIsOnItsWayEveryPlayCountsOnce) {
  ASSERT_TRUE(server_.Started()) << server_.FirstLine();
  ASSERT_FALSE(code_.empty());
  proxy_.SetRule("/save", [](int) { return FaultProxy::Fault::Silent; });
  constexpr size_t kRounds = 3;
  for (size_t round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    const int pid = StartGame(Args("play-level.script"), dir_.File(""));
    ASSERT_TRUE(proxy_.WaitFor([&] { return ResultIds().size() == round; })) << GameOutput(dir_.File(""));
    kill(pid, SIGKILL);
    EXPECT_EQ(FinishGame(pid, dir_.File("")).exitCode, 128 + SIGKILL);
    proxy_.ReleaseSilent();
    EXPECT_EQ(Waiting().size(), round) << "each result kept on the device";
  }
  EXPECT_EQ(RightAnswersKept(), kRightPerPlay * static_cast<int>(kRounds)) << "stored once each, unanswered";

  proxy_.SetRule("/save", [](int) { return FaultProxy::Fault::None; });
  GameResult last = RunGame(Args("stay.script"), dir_.File(""));
  ASSERT_EQ(last.exitCode, 0) << last.output;
  EXPECT_TRUE(Waiting().empty()) << last.output;
  EXPECT_EQ(ResultIds().size(), kRounds);
  EXPECT_GT(proxy_.Passed("/save"), static_cast<int>(kRounds)) << "sent again, as it should be";
  EXPECT_EQ(RightAnswersKept(), kRightPerPlay * static_cast<int>(kRounds)) << "and still counted once each";
}

}  // namespace
}  // namespace brontix::test
