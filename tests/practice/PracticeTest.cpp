// A child's practice, end to end: the headless game on a script against the real server on a
// free loopback port with its own database. A session played offline is kept on the device,
// the game closes, and the next start sends it; the server then holds each answer once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Outbox.h"
#include "core/RecordReader.h"
#include "core/Uuid.h"
#include "core/facts/AnswerText.h"
#include "core/facts/FactBookJson.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kKey = "PRACTISEK1";

class PracticeEndToEnd : public ::testing::Test {
 protected:
  PracticeEndToEnd()
      : server_({dir_.File("brontix.db"), {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"}, {}}),
        api_(server_.Port(), kKey) {}

  GameResult Play(const std::string& script) {
    const std::string host = "127.0.0.1:" + std::to_string(server_.Port());
    return RunGame({"--server", "http://" + host, "--api-key", kKey, "--geo-host", host, "--device-id", device_,
                    "--seed", "5", "--headless", "--window", "800x600", "--script",
                    std::string(BRONTIX_PRACTICE_DIR) + "/" + script},
                   dir_.File(""));
  }

  // The device's fact file: the one file the game keeps for the player.
  nlohmann::json DeviceFile() const {
    const fs::path folder = dir_.File("config/brontix");
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("facts-", 0) == 0) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
      }
    return nullptr;
  }
  // The answer batches waiting in the outbox, as their forms.
  std::vector<Outbox::Entry> Waiting() const {
    std::ifstream in(dir_.File("config/brontix/" + std::string(Outbox::kFile)));
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Outbox::Entry> all, batches;
    Outbox::Decode(text.str(), &all);
    for (auto& e : all)
      if (e.route == "/answers") batches.push_back(e);
    return batches;
  }

  std::string PlayerId() {
    std::string why;
    auto users = ReadRecord<Users>(api_.Post("/users", {{"uuid", device_}}).body, &why);
    EXPECT_TRUE(users && users->users.size() == 1) << why;
    return users && !users->users.empty() ? users->users[0].id.value_or("") : "";
  }

  facts::FactBook ServerFacts(const std::string& id) {
    const Reply r = api_.Post("/facts", {{"id", id}});
    auto book = facts::FactBookJson::Read(r.body);
    EXPECT_TRUE(book) << r.status << " " << r.body.substr(0, 200);
    return book.value_or(facts::FactBook{});
  }

  TempDir dir_;
  ServerProcess server_;
  Api api_;
  std::string device_ = "9a0c0000-0000-4000-8000-" + std::string(12 - std::to_string(getpid()).size(), '0') +
                        std::to_string(getpid());
};

TEST_F(PracticeEndToEnd, AnOfflineSessionIsKeptOnTheDeviceAndSentOnceWhenTheNetworkIsBack) {
  ASSERT_TRUE(server_.Started()) << server_.FirstLine();

  GameResult offline = Play("offline-practice.script");
  ASSERT_EQ(offline.exitCode, 0) << offline.output;
  const std::string id = PlayerId();
  ASSERT_FALSE(id.empty());

  // Nothing reached the server; the device holds the 24 answers, the miss among them.
  EXPECT_EQ(ServerFacts(id).MetCount(), 0);
  nlohmann::json kept = DeviceFile();
  ASSERT_TRUE(kept.is_object());
  const auto waiting = Waiting();
  ASSERT_EQ(waiting.size(), 1u);
  ASSERT_TRUE(waiting[0].form.Find("answers"));
  const std::string answers = *waiting[0].form.Find("answers");
  EXPECT_TRUE(Uuid::Is(waiting[0].resultid)) << waiting[0].resultid;
  std::string why;
  auto given = facts::AnswerText::Parse(answers, &why);
  ASSERT_TRUE(given) << why;
  EXPECT_EQ(given->size(), 24u);
  EXPECT_EQ(std::count_if(given->begin(), given->end(), [](const auto& a) { return !a.right; }), 1);
  auto local = facts::FactBookJson::Read(kept["book"].dump());
  ASSERT_TRUE(local);
  EXPECT_GE(local->MetCount(), 24) << "the sweep's facts, and those placed beside them";
  // The file is named by a hash: the secret code is not written on the device in the clear.
  EXPECT_EQ(answers.find(id), std::string::npos);
  for (const auto& entry : fs::directory_iterator(dir_.File("config/brontix")))
    EXPECT_EQ(entry.path().filename().string().find(id), std::string::npos) << entry.path();

  GameResult online = Play("sync.script");
  ASSERT_EQ(online.exitCode, 0) << online.output;
  const facts::FactBook server = ServerFacts(id);
  EXPECT_GT(server.MetCount(), local->MetCount()) << "the offline session's facts, and one more";
  int missed = 0;
  for (int i = 0; i < facts::FactBook::kFacts; ++i) {
    const auto& s = server.at(i);
    if (s.recent.empty()) continue;
    const bool placed = s.recent.front().right && server.InTime(s.recent.front().ms);
    EXPECT_EQ(s.box, placed ? facts::FactBook::kPlacedBox : 0) << "placed by its first answer, or waiting";
    EXPECT_EQ(s.fastDays.size(), placed ? 1u : 0u);
    for (const auto& a : s.recent) missed += a.right ? 0 : 1;
  }
  EXPECT_LE(missed, 1);
  EXPECT_TRUE(DeviceFile()["pending"].empty());
  EXPECT_TRUE(Waiting().empty()) << "everything is on the server now";
}

}  // namespace
}  // namespace brontix::test
