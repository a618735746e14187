#include "tests/profiles/LocalServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/http/CurlHttpClient.h"

namespace brontix {

LocalServer::LocalServer() : http_(std::make_unique<CurlHttpClient>()) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "brontix-profiles-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return;
  dir_ = tmpl;
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> argv = {BRONTIX_SERVER_BIN, "--port", "0", "--db", dir_ + "/test.db"};
  std::vector<char*> a;
  for (auto& s : argv) a.push_back(s.data());
  a.push_back(nullptr);
  char path[] = "PATH=/usr/bin:/bin";
  char* env[] = {path, nullptr};
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execve(a[0], a.data(), env);
    _exit(127);
  }
  close(fds[1]);
  out_ = fds[0];
  // The first line names the port; once it is out the socket is bound.
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  const auto at = line.find("listening on ");
  if (at == std::string::npos) return;
  port_ = std::atoi(line.c_str() + line.find(':', at) + 1);
}

LocalServer::~LocalServer() {
  // An open keep-alive connection would hold the server's stop back.
  http_.reset();
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::string LocalServer::Post(const std::string& path, Form fields) {
  Form form;
  form.Add("apikey", "BRONTIXDEV");
  for (auto& f : fields.fields) form.fields.push_back(f);
  auto t = http_->Post(base() + path, form);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!t->done && std::chrono::steady_clock::now() < give_up) {
    http_->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return t->body;
}

std::string LocalServer::NewPlayer(const std::string& device, const std::string& typed, int dinotype) {
  Form f;
  f.Add("uuid", device)
      .Add("name", typed + "RAPTOR")
      .Add("age", "1")
      .Add("dinotype", std::to_string(dinotype))
      .Add("dinocolor", "33AA55")
      .Add("countrycode", "GB")
      .Add("country", "United Kingdom")
      .Add("test", typed);
  return Post("/new", f);
}

}  // namespace brontix
