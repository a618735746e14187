#pragma once
// A small HTTP server on a free loopback port that records every request and answers each path
// with a reply set by the test ("OK" by default). It runs on its own thread; stopped on scope exit.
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

struct Recorded {
  std::string method;
  std::string path;
  std::string query;        // "a=b&c=d" as sent
  std::string contentType;
  std::string body;
  std::map<std::string, std::string> params;  // the form as the server library reads it
};

class RecordingServer {
 public:
  RecordingServer();
  ~RecordingServer();

  // "http://127.0.0.1:<port>"
  std::string base() const;
  int port() const { return port_; }
  // The reply for a path: status and body.
  void Reply(const std::string& path, std::string body, int status = 200);
  std::vector<Recorded> requests() const;
  // The requests to one path.
  std::vector<Recorded> To(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Recorded> requests_;
  std::map<std::string, std::pair<int, std::string>> replies_;
};

// A loopback socket that takes connections and never answers.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  std::string base() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace brontix::test
