// The district set-up run by scripts/serve-cluster: PostgreSQL, four servers and
// nginx in front, driven through nginx's one port.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "tests/harness/EndWithParent.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

// scripts/serve-cluster as a child process, stopped (and cleaned up) by SIGTERM.
class Cluster {
 public:
  Cluster(int servers, const std::string& run) : port_(FreeLoopbackPort()) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      EndWithParent(parent);
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      const std::string script = std::string(BRONTIX_SOURCE_DIR) + "/scripts/serve-cluster";
      const std::string n = std::to_string(servers), p = std::to_string(port_);
      execl("/bin/bash", "bash", script.c_str(), n.c_str(), "--port", p.c_str(), "--server", BRONTIX_SERVER_BIN,
            "--run", run.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string out;
    // Generous, for a slow machine making a cluster; a failure to start ends it sooner.
    while (out.find("ready on") == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 120000) <= 0) break;
      char buf[256];
      const ssize_t got = read(fds[0], buf, sizeof buf);
      if (got <= 0) break;
      out.append(buf, static_cast<size_t>(got));
    }
    close(fds[0]);
    ready_ = out.find("ready on") != std::string::npos;
    std::ifstream list(run + "/servers");
    for (int pid, port; list >> pid >> port;) servers_.push_back(pid);
  }
  ~Cluster() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_ && !servers_.empty(); }
  int Port() const { return port_; }
  const std::vector<int>& Servers() const { return servers_; }

 private:
  int port_;
  pid_t pid_ = -1;
  bool ready_ = false;
  std::vector<int> servers_;
};

// The cluster makes a PostgreSQL database of its own, whichever store the suite runs on.
class ClusterTest : public ServerTest {
 protected:
  void SetUp() override {
    // nginx's port is picked before the cluster is made; when some other socket has taken
    // it meanwhile, the cluster is made again on another, each in a folder of its own that
    // PostgreSQL's user can reach.
    chmod(dir_.File("").c_str(), 0755);
    for (int attempt = 0; attempt < 3 && !(cluster_ && cluster_->Ready()); ++attempt) {
      cluster_.reset();
      cluster_ = std::make_unique<Cluster>(4, dir_.File("cluster" + std::to_string(attempt)));
    }
    ASSERT_TRUE(cluster_->Ready());
    api_ = std::make_unique<Api>(cluster_->Port(), kKey);
  }
  std::unique_ptr<Cluster> cluster_;
};

// Twenty saves at once for each of ten players, spread over the four servers.
TEST_F(ClusterTest, ConcurrentSavesOverFourServersAddUpExactly) {
  ASSERT_EQ(cluster_->Servers().size(), 4u);
  constexpr int kPlayers = 10;
  constexpr int kSaves = 200;
  std::vector<std::string> ids;
  for (int p = 0; p < kPlayers; ++p) ids.push_back(NewPlayer("KID" + LettersFor(p)));
  const std::string level = *AddLevel(ids[0]).levelid;
  std::vector<std::thread> threads;
  std::vector<int> status(kSaves);
  for (int i = 0; i < kSaves; ++i)
    threads.emplace_back([&, i] {
      // Save i is player i % 10's k-th, k = i / 10: a right answer and k % 3 misses in its 1.5 s.
      Grids g;
      g.corrects[i % 12][(i / 12) % 12] = 1;
      g.correcttimes[i % 12][(i / 12) % 12] = 50;
      g.incorrects[0][0] = i / 10 % 3;
      status[static_cast<size_t>(i)] = Post("/save", SaveForm(ids[i % kPlayers], i, level, i, "1.5", g)).status;
    });
  for (auto& t : threads) t.join();
  for (int s : status) ASSERT_EQ(s, 200);

  int corrects = 0;
  for (const auto& id : ids) {
    const auto stats = Read<Stats>(Post("/stats", {{"id", id}}));
    for (int k = 1; k <= 12; ++k)
      for (int v : stats.corrects.Row(k)) corrects += v;
    EXPECT_EQ(stats.incorrects.row1[0], 19);  // 0 + 1 + 2 + 0 + ... over k = 0..19
    EXPECT_EQ(Read<Profile>(Post("/user", {{"id", id}})).timePlayed, 30);
  }
  EXPECT_EQ(corrects, kSaves);
  const auto l = Read<Level>(Post("/level", {{"id", level}}));
  EXPECT_EQ(l.playcount, kSaves);
  EXPECT_EQ(l.topscore.score, kSaves - 1);
}

TEST_F(ClusterTest, KillingOneServerDuringSavesLosesNoAnsweredSaveAndTheOthersGoOn) {
  constexpr int kPlayers = 16;
  std::vector<std::string> ids;
  for (int i = 0; i < kPlayers; ++i) ids.push_back(NewPlayer("KID" + LettersFor(i)));
  std::vector<int> answered(kPlayers, 0), tried(kPlayers, 0);
  std::atomic<int> total{0}, done{0};
  std::atomic<bool> enough{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i)
    threads.emplace_back([&, i] {
      const auto k = static_cast<size_t>(i);
      // Each save adds one point, so the total held is the number of saves written.
      for (int failedInARow = 0; !enough && failedInARow < 50;) {
        ++tried[k];
        if (Post("/save", SaveForm(ids[k], 0, "OFFICIAL1", 1, "1", {})).status == 200) {
          ++answered[k];
          failedInARow = 0;
          ++total;
        } else {
          ++failedInARow;
        }
      }
      ++done;
    });
  while (total < 100 && done < kPlayers) std::this_thread::yield();
  kill(cluster_->Servers()[0], SIGKILL);
  const int atKill = total;
  while (total < atKill + 300 && done < kPlayers) std::this_thread::yield();
  enough = true;
  for (auto& t : threads) t.join();

  EXPECT_GE(total, atKill + 300);
  for (int i = 0; i < kPlayers; ++i) {
    const auto k = static_cast<size_t>(i);
    const int score = Read<Profile>(Post("/user", {{"id", ids[k]}})).score;
    EXPECT_GE(score, answered[k]) << i;
    EXPECT_LE(score, tried[k]) << i;
  }
}

}  // namespace
}  // namespace brontix::test
