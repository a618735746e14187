// The game's own results always pass the server's checks: the headless game plays a level, a
// tables check and a practice session as fast as its script can answer, against the real
// server, and every result is taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "core/RecordReader.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

constexpr const char* kKey = "E2EFAST042";

std::string Output(const std::string& command) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  return out;
}

TEST(FastestChildEndToEnd, ALevelACheckAndAPracticeSessionAnsweredAtOnceAreAllTaken) {
  TempDir dir;
  const std::string db = dir.File("brontix.db");
  ServerProcess server({db, {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  Api api(server.Port(), kKey);
  const auto [device, id] = MakeSam(api, "fa570000");
  ASSERT_FALSE(id.empty());

  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  GameResult run = RunGame({"--server", "http://" + host, "--api-key", kKey, "--geo-host", host, "--device-id", device,
                            "--seed", "7", "--headless", "--window", "1280x720", "--script",
                            std::string(BRONTIX_E2E_DIR) + "/fastest.script"},
                           dir.File(""));
  ASSERT_EQ(run.exitCode, 0) << "fastest.script did not play through; the game said:\n" << run.output;
  EXPECT_EQ(run.output.find(" refused ("), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("could not be saved"), std::string::npos) << run.output;

  // The level's save: its score and time are the server's now.
  std::string why;
  const auto profile = ReadRecord<Profile>(api.Post("/user", {{"id", id}}).body, &why);
  ASSERT_TRUE(profile) << why;
  EXPECT_GT(profile->score, 0);
  EXPECT_GT(profile->timePlayed, 0);
  // The check, every answer as a child could have given it.
  const auto history = ReadRecord<CheckHistory>(api.Post("/checkhistory", {{"id", id}}).body, &why);
  ASSERT_TRUE(history) << why;
  ASSERT_EQ(history->checks.size(), 1u);
  ASSERT_EQ(history->checks[0].questions.size(), 25u);
  for (const CheckItem& q : history->checks[0].questions) EXPECT_GE(q.ms, 400);
  EXPECT_EQ(history->checks[0].score, 25);
  // The practice answers reached the fact states, every right one at 400 ms or more (a level's
  // misses are kept untimed).
  const auto facts = nlohmann::json::parse(api.Post("/facts", {{"id", id}}).body);
  int recent = 0;
  for (const auto& f : facts["facts"])
    for (const auto& a : f["recent"]) {
      if (a["right"].get<bool>()) EXPECT_GE(a["ms"].get<int>(), 400);
      ++recent;
    }
  EXPECT_GE(recent, 24);
  // And the server refused nothing of this player this week.
  const std::string held = Output(std::string(BRONTIX_SERVER_BIN) + " --db " + db + " --export-player " + id);
  const auto all = nlohmann::json::parse(held, nullptr, false);
  ASSERT_TRUE(all.is_object()) << held;
  EXPECT_EQ(all.value("refusedthisweek", -1), 0) << held;
}

}  // namespace
}  // namespace brontix::test
