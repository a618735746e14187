/*
 * Gives the network tests two real loopback peers: one that records and answers, one that stays
 * mute. The recording handler runs on the server library's worker threads while tests set replies
 * and read requests from their own, so one mutex guards both the request list and the reply table.
 * Readers get copies, which stay valid while more requests arrive.
 */
#include "tests/net/RecordingServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace brontix::test {

RecordingServer::RecordingServer() : server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    Recorded r;
    r.method = req.method;
    r.path = req.path;
    r.contentType = req.get_header_value("Content-Type");
    r.body = req.body;
    // emplace keeps the first value when a field name is repeated.
    for (const auto& [k, v] : req.params) r.params.emplace(k, v);
    const auto q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored before the response goes out, so a client that has its reply will find its request
    // recorded.
    requests_.push_back(std::move(r));
    // The lookup uses the path without the query: a reply set for "/json/" also answers
    // "/json/?fields=country".
    auto it = replies_.find(req.path);
    if (it == replies_.end()) {
      res.set_content("OK", "text/plain");
    } else {
      res.status = it->second.first;
      res.set_content(it->second.second, "text/plain");
    }
  };
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_->set_tcp_nodelay(true);
  server_->Post(".*", handle);
  server_->Get(".*", handle);
  // Binding here, before the thread starts, makes port_ known to base() as soon as the constructor
  // returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("recording server: no free port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The listen backlog is short (5): connections made before the accept loop runs would be
  // dropped and retried a second later, so one request goes through before any test's.
  httplib::Client warmUp("127.0.0.1", port_);
  warmUp.Get("/ready");
  std::lock_guard<std::mutex> lock(mutex_);
  // Drops the warm-up request, so tests count from zero.
  requests_.clear();
}

RecordingServer::~RecordingServer() {
  // Must come before join, which would otherwise wait on the accept loop without end.
  server_->stop();
  thread_.join();
}

std::string RecordingServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void RecordingServer::Reply(const std::string& path, std::string body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = {status, std::move(body)};
}

std::vector<Recorded> RecordingServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<Recorded> RecordingServer::To(const std::string& path) const {
  std::vector<Recorded> out;
  // Works on the copy from requests() and takes no lock itself; holding mutex_ here would
  // deadlock, as requests() locks it too.
  for (auto& r : requests())
    if (r.path == path) out.push_back(r);
  return out;
}

SilentServer::SilentServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one, which getsockname reads back below.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("silent server: cannot listen");
  // The kernel completes the handshakes from the backlog; nobody ever reads or writes.
  port_ = ntohs(addr.sin_port);
}

SilentServer::~SilentServer() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SilentServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace brontix::test
