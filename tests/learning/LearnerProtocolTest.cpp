// bench_learning --learner-process: the lines a scripted learner hears, in order, and what the
// bench makes of its answers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BenchRun {
  // Stays -1 when the shell can't be started or the bench ends without an ordinary exit, so a
  // crash can't pass for one of the exit codes 0, 1 or 2 expected below.
  int status = -1;
  std::string out;
};

// Runs the bench through popen, so the shell splits args and the quotes in them count. Error
// output is folded into out, which lets the tests search the usage text and failure messages
// whichever stream they were written to.
BenchRun Bench(const std::string& args) {
  BenchRun r;
  FILE* p = popen((std::string(BENCH_LEARNING) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads until fread gives 0, so the pipe is drained before pclose waits; a bench blocked on a
  // full pipe would otherwise hang the test.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class LearnerProtocol : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's logs.
  // Tests in one process share the path, and the destructor empties it between them.
  LearnerProtocol() : dir_(fs::temp_directory_path() / ("learner-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~LearnerProtocol() override { fs::remove_all(dir_); }
  // The whole learner command is one double-quoted shell argument. The single quotes around bad
  // pass through that layer intact and keep an answer with spaces in one piece.
  std::string Learner(const std::string& bad = "") const {
    return "--learner-process \"sh " + std::string(TABLE_LEARNER) + " " + dir_.string() +
           (bad.empty() ? "" : " '" + bad + "'") + "\"";
  }
  // Every log: index -> the lines each of its processes heard.
  std::map<int, std::vector<std::vector<std::string>>> Logs() const {
    std::map<int, std::vector<std::vector<std::string>>> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      int index = -1, pid = 0;
      // A count of 2 means both numbers were read; files with other names are skipped.
      if (std::sscanf(e.path().filename().c_str(), "learner-%d-%d.log", &index, &pid) != 2) continue;
      std::ifstream in(e.path());
      std::vector<std::string> lines;
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      // Directory order is unspecified, so the position in this vector doesn't tell which chooser
      // a process served. The checks below treat the runs alike for that reason.
      out[index].push_back(lines);
    }
    return out;
  }
  fs::path dir_;
};

TEST_F(LearnerProtocol, EachLearnerHearsDaysQuestionsShownAnswersAndTheEnd) {
  const BenchRun r = Bench("--seeds 2 --max-sessions 30 --schedule three-a-week " + Learner());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto logs = Logs();
  ASSERT_EQ(logs.size(), 2u) << "BRONTIX_LEARNER is 0 and 1";
  for (const auto& [index, runs] : logs) {
    ASSERT_EQ(runs.size(), 3u) << "one process for each chooser, learner " << index;
    for (const auto& lines : runs) {
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines.front(), "day 0");
      EXPECT_EQ(lines.back(), "end");
      std::vector<int> days;
      bool lastMissed = false;
      std::string missed;
      // Stops one short of the end, because the closing "end" was checked above and would count as
      // an unexpected line here.
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string verb;
        in >> verb;
        // Uses up the line after a miss. A "shown" line anywhere else falls through to the failure
        // branch, so an answer shown without a miss is caught too.
        if (lastMissed) {
          EXPECT_EQ(lines[i], missed) << "the right answer is shown after a miss, line " << i;
          lastMissed = false;
          continue;
        }
        if (verb == "day") {
          int d;
          in >> d;
          days.push_back(d);
        } else if (verb == "ask") {
          int a, b;
          ASSERT_TRUE(in >> a >> b) << lines[i];
          EXPECT_TRUE(a >= 1 && a <= 12 && b >= 1 && b <= 12) << lines[i];
          // The script misses 7 x 8 and 8 x 7 until shown them once.
          const std::string fact = std::to_string(a) + "x" + std::to_string(b);
          if (fact == "7x8" || fact == "8x7") {
            const std::string shown = "shown " + std::to_string(a) + " " + std::to_string(b) + " " +
                                      std::to_string(a * b);
            bool before = false;
            // Searches the lines already heard. The first "ask 7 8" finds no "shown 7 8 56", so
            // that must be the next line; a later "ask 7 8" finds it and expects nothing. 8 x 7 is
            // tracked separately, as "shown 8 7 56".
            for (size_t j = 0; j < i; ++j) before |= lines[j] == shown;
            if (!before) lastMissed = true, missed = shown;
          }
        } else {
          ADD_FAILURE() << "unexpected line " << i << ": " << lines[i];
        }
      }
      // Monday, Wednesday, Friday: whole days since the first session.
      ASSERT_GE(days.size(), 4u);
      const std::vector<int> week = {0, 2, 4, 7};
      EXPECT_EQ(std::vector<int>(days.begin(), days.begin() + 4), week);
    }
  }
  // The game's rule reaches all 144 for a learner this good; its own memory is its own.
  std::istringstream table(r.out);
  // Proves that a scheduler row was found; without it, the check for "never" would pass on an
  // empty table.
  bool scheduler = false;
  for (std::string line; std::getline(table, line);)
    if (line.rfind("scheduler", 0) == 0) {
      scheduler = true;
      EXPECT_EQ(line.find("never"), std::string::npos) << line;
    }
  EXPECT_TRUE(scheduler) << r.out;
  EXPECT_NE(r.out.find("outside"), std::string::npos) << r.out;
}

TEST_F(LearnerProtocol, ALearnerThatSaysSomethingElseEndsTheRunWithWhatItSaid) {
  const BenchRun r = Bench("--seeds 1 --max-sessions 2 " + Learner("answer fifty 1500"));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("the learner said \"answer fifty 1500\""), std::string::npos) << r.out;
}

TEST_F(LearnerProtocol, BadOptionsAreRefusedWithTheUsage) {
  // The last option is refused for lacking its value, the others for a value that isn't accepted.
  for (const char* bad : {"--population expert", "--schedule weekly", "--seeds 0", "--learner-process"}) {
    const BenchRun r = Bench(bad);
    EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    EXPECT_NE(r.out.find("usage: bench_learning"), std::string::npos) << bad;
  }
}

}  // namespace
