#pragma once
// A proxy in front of the real server that goes wrong on purpose, as networks and proxies do:
// per path, each request (counted from 1) is passed on as it is, passed on with its reply lost
// (a 500 comes back instead), refused as a server that is away would be (503, with Retry-After
// when given), or passed on and never answered. Runs on its own threads; stopped on scope exit.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace brontix::test {

class FaultProxy {
 public:
  enum class Fault { None, LostReply, Away, Silent };
  // What to do with the n-th request to a path.
  using Rule = std::function<Fault(int n)>;

  explicit FaultProxy(int serverPort);
  ~FaultProxy();

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetRule(const std::string& path, Rule rule);
  void SetRetryAfter(int seconds) { retryAfter_ = seconds; }
  // Requests that came to the path so far, and those the server was given.
  int Seen(const std::string& path) const;
  int Passed(const std::string& path) const;
  // The values of one form field of the requests passed to the server, in order.
  std::vector<std::string> PassedField(const std::string& path, const std::string& field) const;
  // Lets every held request go (its game has gone); later Silent ones are held again.
  void ReleaseSilent();
  // Blocks until the condition (tested after each request passed on) holds; false after 60 s.
  bool WaitFor(const std::function<bool()>& condition);

 private:
  int serverPort_;
  int port_ = 0;
  int retryAfter_ = -1;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::condition_variable passedOne_;
  int releases_ = 0;
  bool stopping_ = false;
  std::map<std::string, Rule> rules_;
  std::map<std::string, int> seen_;
  std::map<std::string, std::vector<std::map<std::string, std::string>>> passed_;
};

}  // namespace brontix::test
