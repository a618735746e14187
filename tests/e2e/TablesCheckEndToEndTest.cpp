// A child takes the tables check from the main menu: the real server on a free loopback port
// with a temporary database, the headless game playing check.script. Then one more check
// taken offline waits on the device and goes once the network is back. The test reads back
// what the server kept and what the results page showed.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/Outbox.h"
#include "core/RecordReader.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

constexpr const char* kKey = "E2ECHECK42";

int Sum(const StatsObj& s) {
  int total = 0;
  for (int k = 1; k <= 12; ++k) total = std::accumulate(s.Row(k).begin(), s.Row(k).end(), total);
  return total;
}

std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

TEST(TablesCheckEndToEnd, ACheckFromTheMainMenuIsKeptCountedAndShownAndAnOfflineOneGoesOnce) {
  TempDir dir;
  ServerProcess server({dir.File("brontix.db"), {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  Api api(server.Port(), kKey);
  const auto [device, id] = MakeSam(api, "c4ec0000");
  ASSERT_FALSE(id.empty());

  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  GameResult run = RunGame({"--server", "http://" + host, "--api-key", kKey, "--geo-host", host, "--device-id", device,
                            "--seed", "5", "--headless", "--window", "1280x720", "--script",
                            std::string(BRONTIX_E2E_DIR) + "/check.script"},
                           dir.File(""));
  ASSERT_EQ(run.exitCode, 0) << "check.script did not play through; the game said:\n" << run.output;

  std::string why;
  const auto history = ReadRecord<CheckHistory>(api.Post("/checkhistory", {{"id", id}}).body, &why);
  ASSERT_TRUE(history) << why;
  ASSERT_EQ(history->checks.size(), 2u) << "two checks kept, the practice questions in neither, the offline one once";

  // The first check, as the script answered it.
  const CheckRecord& first = history->checks[0];
  ASSERT_EQ(first.questions.size(), 25u);
  const std::set<int> wrong = {2, 16, 17, 18};
  int score = 0;
  for (int n = 1; n <= 25; ++n) {
    const CheckItem& q = first.questions[static_cast<size_t>(n - 1)];
    const std::string product = std::to_string(q.n1 * q.n2);
    if (n == 4) {
      EXPECT_EQ(q.answer, "4") << "the digit typed counts when the time runs out";
      EXPECT_EQ(q.ms, 6000);
    } else if (n == 5) {
      EXPECT_EQ(q.answer, "7") << "handed in with Enter";
      EXPECT_LT(q.ms, 6000);
    } else if (wrong.count(n)) {
      EXPECT_EQ(q.answer, std::to_string(q.n1 * q.n2 + 1)) << "question " << n;
    } else {
      EXPECT_EQ(q.answer, product) << "question " << n;
      EXPECT_LT(q.ms, 6000);
    }
    score += q.Right() ? 1 : 0;
  }
  EXPECT_EQ(first.score, score);
  EXPECT_GE(score, 19);

  // The results page said the same.
  const auto scores = All(run.output, "ResultScore \"You scored ([0-9]+) out of 25\"");
  ASSERT_EQ(scores.size(), 2u) << run.output;
  EXPECT_EQ(scores[0], std::to_string(score));
  EXPECT_EQ(scores[1], "25");
  const auto rows = All(run.output, "ResultQ4 \"([^\"]*)\"");
  ASSERT_FALSE(rows.empty());
  const CheckItem& fourth = first.questions[3];
  EXPECT_EQ(rows[0], std::to_string(fourth.n1) + " \xC3\x97 " + std::to_string(fourth.n2) + " = " +
                         std::to_string(fourth.n1 * fourth.n2));
  const auto marks = All(run.output, "ResultMark4 \"([^\"]*)\"");
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks[0].substr(0, 13), "you wrote 4, ");
  EXPECT_EQ(All(run.output, "(HistoryScore2) \"").size(), 1u) << "the chart showed both checks at the end";

  // The offline check: all right.
  EXPECT_EQ(history->checks[1].score, 25);

  // Every answer of both checks counts in the statistics, as a level's do.
  const Reply statsReply = api.Post("/stats", {{"id", id}});
  const auto stats = ReadRecord<Stats>(statsReply.body, &why);
  ASSERT_TRUE(stats) << statsReply.body;
  EXPECT_EQ(Sum(stats->corrects), score + 25);
  EXPECT_EQ(Sum(stats->incorrects), 25 - score);
  const CheckItem& q1 = first.questions[0];
  EXPECT_GE(stats->corrects.Row(q1.n2)[static_cast<size_t>(q1.n1 - 1)], 1) << "the fact n2 of table n1";

  // Nothing is left waiting on the device.
  std::ifstream pending(dir.File("config/brontix/" + std::string(Outbox::kFile)));
  ASSERT_TRUE(pending) << "the results waited in the config folder";
  std::stringstream left;
  left << pending.rdbuf();
  std::vector<Outbox::Entry> entries;
  EXPECT_TRUE(Outbox::Decode(left.str(), &entries)) << left.str();
  EXPECT_TRUE(entries.empty()) << left.str();
}

}  // namespace
}  // namespace brontix::test
