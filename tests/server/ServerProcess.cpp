/*
 * Runs the server program as a child process and collects what it prints. The constructor forks,
 * points the child's output at a pipe and reads it until the start-up line gives the port. Stop
 * signals the child, waits for it and appends the rest of the pipe to the same output string; the
 * destructor calls it if the test did not. Temporary folders and an openssl certificate are made
 * here too.
 */
#include "tests/server/ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/harness/EndWithParent.h"

namespace brontix::test {

ServerProcess::ServerProcess(Options o) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argv = o.wrapper;
  for (const char* a : {BRONTIX_SERVER_BIN, "--port", "0", "--db"}) argv.push_back(a);
  argv.push_back(o.db);
  argv.insert(argv.end(), o.args.begin(), o.args.end());
  std::vector<std::string> envp = {"PATH=/usr/bin:/bin"};
  for (const auto& [k, v] : o.env) envp.push_back(k + "=" + v);

  // execve wants null-ended arrays of pointers into these strings, so argv and envp must not
  // change from here on.
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(s.data());
  for (auto& s : envp) e.push_back(s.data());
  a.push_back(nullptr);
  e.push_back(nullptr);

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    EndWithParent(parent);
    dup2(fds[1], STDOUT_FILENO);
    if (o.withStderr) dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  // If the parent kept its own write end open, a child that died early would not show up as end of
  // file.
  close(fds[1]);
  out_ = fds[0];

  // The first line names the port; reading it also means the socket is bound.
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  firstLine_ = line.substr(0, line.find('\n'));
  output_ = line;
  const auto at = line.find("listening on ");
  // port_ stays 0, which is how Started() reports the failure.
  if (at == std::string::npos) return;
  // "ADDR:PORT", where an IPv6 ADDR has colons of its own.
  const auto end = line.find(' ', at + 13);
  // The last colon before the space: "listening on [::1]:4321 " gives 4321, not a piece of the
  // address.
  const auto colon = line.rfind(':', end);
  port_ = std::atoi(line.c_str() + colon + 1);
}

long ServerProcess::PeakKilobytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

int ServerProcess::Stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Marks the child as reaped, so a second Stop returns -1 and the destructor sends no signal.
  pid_ = -1;
  char buf[4096];
  ssize_t n = 0;
  while (out_ >= 0 && (n = read(out_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(n));
  if (out_ >= 0) close(out_);
  out_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop(SIGTERM);
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "brontix-server-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The overload with an error code does not throw for a file it cannot remove, which matters in a
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool MakeCertificate(const TempDir& dir) {
  const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                          "subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
                          dir.File("key.pem") + " -out " + dir.File("cert.pem") + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace brontix::test
