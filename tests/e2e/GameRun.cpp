/*
 * Starts the game binary as a child process with a small fixed environment and gathers its output
 * in a file in the run's folder. StartGame hands back the process id, FinishGame waits on that id
 * and reads the file, and RunGame chains the two. The file is emptied at each start, so read one
 * run's output before starting another in the same folder.
 */
#include "tests/e2e/GameRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/harness/EndWithParent.h"

namespace brontix::test {

int StartGame(const std::vector<std::string>& args, const std::string& dir, const std::string& configHome) {
  const std::string outFile = dir + "/game-output.txt";
  std::vector<std::string> argv = {BRONTIX_GAME_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = {"PATH=/usr/bin:/bin", "HOME=" + dir,
                                   "XDG_CONFIG_HOME=" + (configHome.empty() ? dir + "/config" : configHome),
                                   "TZ=UTC"};
  // The pointers lead into argv and envp, so neither vector may change between here and execve.
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  for (auto& s : envp) e.push_back(s.data());
  a.push_back(nullptr);
  e.push_back(nullptr);

  // Taken before the fork, since getpid() in the child would give the child's own id.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    EndWithParent(parent);
    const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stream buffers copied from the test process. 126 means the
    // set-up failed, 127 that execve did.
    if (fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  return pid;
}

std::string GameOutput(const std::string& dir) {
  std::ifstream in(dir + "/game-output.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

GameResult FinishGame(int pid, const std::string& dir) {
  int status = 0;
  waitpid(pid, &status, 0);
  GameResult r;
  // A game ended by SIGKILL (9) gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.output = GameOutput(dir);
  return r;
}

GameResult RunGame(const std::vector<std::string>& args, const std::string& dir) {
  return FinishGame(StartGame(args, dir), dir);
}

MadePlayer MakeSam(const Api& api, const std::string& prefix) {
  const std::string pid = std::to_string(getpid());
  MadePlayer p;
  // The last block is padded to 12 digits: process 4321 gives 000000004321.
  p.device = prefix + "-0000-4000-8000-" + std::string(12 - pid.size(), '0') + pid;
  const Reply made = api.Post("/new", {{"uuid", p.device}, {"name", "SAMRANNOSAURUS REX"}, {"age", "1"},
                                       {"dinotype", "0"}, {"dinocolor", "33AA55"}, {"countrycode", "NZ"},
                                       {"country", "New Zealand"}, {"test", "SAM"}});
  if (made.status == 200) p.id = made.body;
  return p;
}

}  // namespace brontix::test
