#pragma once
// A teacher's browser on the real server, and a fixture that makes signed-in teachers.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/server/ServerFixture.h"

namespace brontix::test {

// Runs a one-off server command on the test's database and returns what it printed.
std::string RunServer(const std::string& args, int* status);

// A browser of one teacher: keeps the session cookie and the CSRF token.
class Browser {
 public:
  explicit Browser(int port) : client_("127.0.0.1", port) {}

  httplib::Result Get(const std::string& path) { return client_.Get(path, Headers()); }
  httplib::Result Post(const std::string& path, httplib::Params form, bool withCsrf = true);
  nlohmann::json PostJson(const std::string& path, httplib::Params form, int expect = 200);
  nlohmann::json GetJson(const std::string& path, int expect = 200);
  bool SignIn(const std::string& email, const std::string& password);

  std::string cookie;
  std::string csrf_;
  // Sent with every request when set: the address a trusted proxy names, the page's origin.
  std::string realIp;
  std::string origin;

 private:
  httplib::Headers Headers() const;
  void Remember(const httplib::Result& r);
  httplib::Client client_;
};

class TeacherTest : public ServerTest {
 protected:
  // A teacher account with its own password chosen, signed in.
  std::unique_ptr<Browser> Teacher(const std::string& email, const std::string& school = "Oak Primary");
  nlohmann::json NewClass(Browser& b, const std::string& name) {
    return b.PostJson("/teacher/api/classes/new", {{"name", name}});
  }
  // A batch of practice answers ("6x7:1:1500:1;...") given at `at`, taken by the server.
  void Answers(const std::string& player, const std::string& batch, std::int64_t at, const std::string& list) const {
    ASSERT_EQ(Post("/answers", {{"id", player}, {"batch", batch}, {"timestamp", std::to_string(at)}, {"answers", list}})
                  .status,
              200);
  }
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace brontix::test
