/*
 * Passes requests on to a server on loopback, or fails them in a way chosen by a rule for their
 * path. Pool threads run the handler while the test's thread sets rules and reads counts, so both
 * work under one mutex. Two conditions carry the signals: passedOne_ tells a waiting test that a
 * request went through, released_ frees the handlers that hold back their answer.
 */
#include "tests/e2e/FaultProxy.h"

#include <httplib.h>

#include <stdexcept>

namespace brontix::test {

FaultProxy::FaultProxy(int serverPort) : serverPort_(serverPort), server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    Fault fault = Fault::None;
    int round = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counts from 1, so a rule can fail just the first request. The rule runs under the lock and
      // must not call Seen or Passed.
      const int n = ++seen_[req.path];
      auto rule = rules_.find(req.path);
      if (rule != rules_.end()) fault = rule->second(n);
      // Noted before forwarding, so a release that comes while the server is still working also
      // frees this request.
      round = releases_;
    }
    // Turned back before the server: Seen counts it, Passed does not.
    if (fault == Fault::Away) {
      res.status = 503;
      if (retryAfter_ >= 0) res.set_header("Retry-After", std::to_string(retryAfter_));
      res.set_content("away", "text/plain");
      return;
    }
    httplib::Client to("127.0.0.1", serverPort_);
    to.set_read_timeout(30, 0);
    auto reply = req.method == "POST"
                     ? to.Post(req.path, req.body, req.get_header_value("Content-Type"))
                     : to.Get(req.target);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::map<std::string, std::string> form(req.params.begin(), req.params.end());
      passed_[req.path].push_back(std::move(form));
    }
    passedOne_.notify_all();
    if (fault == Fault::Silent) {
      // Stored by the server, never answered here: held until its game is gone.
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [&] { return stopping_ || releases_ != round; });
      res.status = 500;
      return;
    }
    // The server has already had the request here, so a game that tries again sends it twice.
    if (!reply || fault == Fault::LostReply) {
      res.status = 500;
      res.set_content("Internal Server Error", "text/plain");
      return;
    }
    res.status = reply->status;
    res.set_content(reply->body, reply->get_header_value("Content-Type").c_str());
  };
  // A silent request occupies its thread until released; the others need threads left over.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_->Post(".*", handle);
  server_->Get(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fault proxy: no free port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // The listen backlog is short: one request through before the game's.
  httplib::Client warmUp("127.0.0.1", port_);
  // This passes through the handler too, so it adds to the counts for /ready.
  warmUp.Get("/ready");
}

FaultProxy::~FaultProxy() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before stopping, since the join would otherwise wait on handlers still held in
    // released_.
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  thread_.join();
}

void FaultProxy::SetRule(const std::string& path, Rule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_[path] = std::move(rule);
}

int FaultProxy::Seen(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = seen_.find(path);
  return it == seen_.end() ? 0 : it->second;
}

int FaultProxy::Passed(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = passed_.find(path);
  return it == passed_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> FaultProxy::PassedField(const std::string& path, const std::string& field) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  auto it = passed_.find(path);
  if (it == passed_.end()) return out;
  for (const auto& form : it->second) {
    auto v = form.find(field);
    // A form without the field gives an empty entry, so positions still match the requests.
    out.push_back(v == form.end() ? "" : v->second);
  }
  return out;
}

bool FaultProxy::WaitFor(const std::function<bool()>& condition) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition reads through the counting methods, which take the lock themselves.
  auto test = [&] {
    lock.unlock();
    const bool held = condition();
    lock.lock();
    return held;
  };
  // Gives up after 60 seconds and returns what the condition says then.
  return passedOne_.wait_for(lock, std::chrono::seconds(60), test);
}

void FaultProxy::ReleaseSilent() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A counter, not a flag: going from 0 to 1 frees those that noted 0, while a later request
    // notes 1 and is held again.
    ++releases_;
  }
  released_.notify_all();
}

}  // namespace brontix::test
