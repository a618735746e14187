// The whole road, as a child takes it: the real server on a free loopback port with a
// temporary database, and the headless game playing a script against it. The test then
// asks the server what it has kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <numeric>
#include <regex>
#include <string>

#include "core/RecordReader.h"
#include "tests/e2e/GameRun.h"
#include "tests/server/Api.h"
#include "tests/server/ServerProcess.h"

namespace brontix::test {
namespace {

constexpr const char* kKey = "E2EKEY7Q2Z";
constexpr int64_t kLevelMade = 1766448000;  // 23 December 2025, 00:00 UTC

template <class T>
T Read(const Reply& r) {
  std::string why;
  auto v = ReadRecord<T>(r.body, &why);
  EXPECT_TRUE(v) << why << "\nreply: " << r.body;
  return v.value_or(T{});
}

int Sum(const StatsObj& s) {
  int total = 0;
  for (int k = 1; k <= 12; ++k) total = std::accumulate(s.Row(k).begin(), s.Row(k).end(), total);
  return total;
}

// Answers of one times table (column table - 1 of every row).
int Column(const StatsObj& s, int table) {
  auto col = s.GetStats(table);
  return std::accumulate(col.begin(), col.end(), 0);
}

// The last "Score: N" the game's tree dump showed.
int ShownScore(const std::string& output) {
  static const std::regex kScore("Score: ([0-9]+)");
  int last = -1;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), kScore); it != std::sregex_iterator(); ++it)
    last = std::stoi((*it)[1].str());
  return last;
}

// Power-ups come at random, an extra life among them, so the scripts answer wrong until
// the game-over prompt shows and say how many wrong answers that took.
constexpr uint32_t kSeed = 11;

int WrongAnswersGiven(const std::string& output) {
  static const std::regex kGiven("([0-9]+) wrong answers until TapText");
  std::smatch m;
  return std::regex_search(output, m, kGiven) ? std::stoi(m[1].str()) : -1;
}

class EndToEnd : public ::testing::Test {
 protected:
  EndToEnd()
      : server_({dir_.File("brontix.db"),
                 // Outside GB, so no school is asked for on the way.
                 {"--api-key", kKey, "--country-code", "NZ", "--country", "New Zealand"},
                 {}}),
        api_(server_.Port(), kKey) {}

  GameResult Play(const std::string& script, const std::string& device, uint32_t seed) {
    const std::string host = "127.0.0.1:" + std::to_string(server_.Port());
    return RunGame({"--server", "http://" + host, "--api-key", kKey, "--geo-host", host, "--device-id", device,
                    "--seed", std::to_string(seed), "--headless", "--window", "1280x720", "--script",
                    std::string(BRONTIX_E2E_DIR) + "/" + script, "--screenshot-dir",
                    dir_.File("shots-" + script + "-" + std::to_string(seed))},
                   dir_.File(""));
  }

  TempDir dir_;
  ServerProcess server_;
  Api api_;
};

TEST_F(EndToEnd, NewPlayerPlaysAnOfficialLevelThenOneSharedThroughTheServer) {
  ASSERT_TRUE(server_.Started()) << server_.FirstLine();

  // ---- First run: a new player, the first official level, game over, the upload ----
  const std::string pid = std::to_string(getpid());
  const std::string device = "e2e00000-0000-4000-8000-" + std::string(12 - pid.size(), '0') + pid;
  GameResult first = Play("first.script", device, kSeed);
  ASSERT_EQ(first.exitCode, 0) << "first.script did not play through; the game said:\n" << first.output;
  const int wrong = WrongAnswersGiven(first.output);
  ASSERT_GE(wrong, 5) << "five lives at least";

  Users users = Read<Users>(api_.Post("/users", {{"uuid", device}}));
  ASSERT_EQ(users.users.size(), 1u) << "the one player made, linked to this device";
  const std::string id = users.users[0].id.value_or("");
  EXPECT_EQ(users.users[0].name, "SAMRANNOSAURUS REX");
  EXPECT_NE(first.output.find("\"Welcome to Brontix, SAMRANNOSAURUS REX!\""), std::string::npos)
      << "the main menu greets the new player";

  Reply statsReply = api_.Post("/stats", {{"id", id}});
  ASSERT_NE(statsReply.body, "Missing") << "the result was not saved";
  Stats stats = Read<Stats>(statsReply);
  EXPECT_EQ(Sum(stats.corrects), 5) << "exactly the five right answers";
  EXPECT_EQ(Sum(stats.incorrects), wrong) << "exactly the wrong answers given";
  // "First Steps" asks the two and ten times tables only.
  const int twos = Column(stats.corrects, 2), tens = Column(stats.corrects, 10);
  EXPECT_EQ(twos + tens, 5);
  EXPECT_EQ(Column(stats.incorrects, 2) + Column(stats.incorrects, 10), wrong);
  EXPECT_GT(Sum(stats.correcttimes), 0);

  Profile profile = Read<Profile>(api_.Post("/user", {{"id", id}}));
  EXPECT_EQ(ShownScore(first.output), profile.score) << "the main menu shows the saved score";
  // Each right answer scores its table, streaks of 3 and 5 add 100 and 200, each wrong
  // answer costs 20; a bonus power-up, should one come, adds 500.
  const int earned = 2 * twos + 10 * tens + 300 - 20 * wrong;
  EXPECT_GE(profile.score, earned);
  EXPECT_EQ((profile.score - earned) % 500, 0) << "score " << profile.score << ", answers give " << earned;
  EXPECT_GE(profile.rpglevel, 1);

  // ---- Second run: a level shared through the server, found, liked and played ----
  Reply made = api_.Post("/addlevel", {{"id", id},
                                       {"timestables", "3,4"},
                                       {"problemtime", "10"},
                                       {"problemtypes", "1"},
                                       {"lives", "3"},
                                       {"levelname", "Dino Dash"},
                                       {"leveldescription", "Threes and fours, made by the test"},
                                       {"theme", "4"},
                                       {"calc", "3"},
                                       {"keys", "2"},
                                       {"playername", "SAMRANNOSAURUS REX"},
                                       {"timestamp", std::to_string(kLevelMade)}});
  const std::string levelid = Read<Level>(made).levelid.value_or("");
  ASSERT_FALSE(levelid.empty()) << made.body;
  GameResult second = Play("second.script", device, kSeed);
  ASSERT_EQ(second.exitCode, 0) << "second.script did not play through; the game said:\n" << second.output;
  const int wrongAgain = WrongAnswersGiven(second.output);
  ASSERT_GE(wrongAgain, 3) << "three lives at least";

  Level after = Read<Level>(api_.Post("/level", {{"id", levelid}, {"likespage", "0"}}));
  // Liked under the public id the server gave the player, never the secret code.
  EXPECT_EQ(after.likeslist, std::vector<std::string>{profile.publicid.value_or("?")}) << "one like, sent once";
  EXPECT_EQ(after.userid, profile.publicid);
  EXPECT_EQ(after.playcount, 1);
  EXPECT_EQ(after.topscore.name, "SAMRANNOSAURUS REX");

  Stats total = Read<Stats>(api_.Post("/stats", {{"id", id}}));
  EXPECT_EQ(Sum(total.corrects), 5 + 3);
  EXPECT_EQ(Sum(total.incorrects), wrong + wrongAgain);
  EXPECT_EQ(Column(total.corrects, 3) + Column(total.corrects, 4), 3);
  EXPECT_EQ(Column(total.incorrects, 3) + Column(total.incorrects, 4), wrongAgain);
  // Every save the game made was taken: the total is the two level scores the server added.
  Profile last = Read<Profile>(api_.Post("/user", {{"id", id}}));
  EXPECT_EQ(ShownScore(second.output), last.score);
  EXPECT_GE(last.score, profile.score);
  EXPECT_EQ(last.score - profile.score, after.topscore.score);
}

// A school's own certificate authority: the server speaks HTTPS with its certificate and the
// game, told to trust that authority, plays through it.
TEST(EndToEndTls, TheGamePlaysAgainstAnHttpsServerWithItsCaFile) {
  TempDir dir;
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                         "subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1")
                            .c_str()),
            0);
  ServerProcess server({dir.File("brontix.db"), {"--api-key", kKey, "--tls-cert", cert, "--tls-key", key}, {}});
  ASSERT_TRUE(server.Started()) << server.FirstLine();
  Api api(server.Port(), kKey, cert);
  const std::string pid = std::to_string(getpid());
  const std::string device = "7150000e-0000-4000-8000-" + std::string(12 - pid.size(), '0') + pid;
  const Reply made = api.Post("/new", {{"uuid", device}, {"name", "SAMRANNOSAURUS REX"}, {"age", "2"},
                                       {"dinotype", "0"}, {"dinocolor", "3366CC"}, {"countrycode", "NZ"},
                                       {"country", "New Zealand"}, {"test", "SAM"}});
  ASSERT_EQ(made.status, 200) << made.body;
  const std::string id = made.body;
  const std::string levelid =
      Read<Level>(api.Post("/addlevel", {{"id", id}, {"timestables", "3,4"}, {"problemtime", "10"},
                                         {"problemtypes", "1"}, {"lives", "3"}, {"levelname", "Dino Dash"},
                                         {"leveldescription", "Threes and fours over HTTPS"}, {"theme", "4"},
                                         {"calc", "3"}, {"keys", "2"}, {"playername", "SAMRANNOSAURUS REX"},
                                         {"timestamp", std::to_string(kLevelMade)}}))
          .levelid.value_or("");
  ASSERT_FALSE(levelid.empty());

  const std::string base = "https://127.0.0.1:" + std::to_string(server.Port());
  GameResult run = RunGame({"--server", base, "--api-key", kKey, "--ca-file", cert, "--device-id", device, "--seed",
                            std::to_string(kSeed), "--headless", "--window", "1280x720", "--script",
                            std::string(BRONTIX_E2E_DIR) + "/second.script"},
                           dir.File(""));
  ASSERT_EQ(run.exitCode, 0) << "second.script did not play through over HTTPS; the game said:\n" << run.output;
  const Profile p = Read<Profile>(api.Post("/user", {{"id", id}}));
  const Level after = Read<Level>(api.Post("/level", {{"id", levelid}, {"likespage", "0"}}));
  EXPECT_EQ(after.likeslist, std::vector<std::string>{p.publicid.value_or("?")});
  EXPECT_EQ(after.playcount, 1);
  EXPECT_EQ(Sum(Read<Stats>(api.Post("/stats", {{"id", id}})).corrects), 3);
}

}  // namespace
}  // namespace brontix::test
