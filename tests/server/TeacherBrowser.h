/*
 * Drives the server's teacher pages over HTTP as a browser would. Each POST goes through
 * Browser::Post, which adds the CSRF token and then stores the cookie and token found in the
 * reply, so later requests carry the session on. The fixture adds an account with the server's
 * command line, picks the one-time password out of the printed text and changes it through the
 * pages.
 */
#pragma once
// A teacher's browser on the real server's pages, and a fixture that makes signed-in teachers.
#include <httplib.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/server/ServerFixture.h"

namespace brontix::test {

using nlohmann::json;

// Runs a one-off server command on the test's database and returns what it printed.
inline std::string RunServer(const std::string& args, int* status) {
  // Error output is joined in, so a failed command explains itself in the test's message.
  const std::string cmd = std::string(BRONTIX_SERVER_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  const int rc = p ? pclose(p) : -1;
  // A command that was killed or could not be started gives -1, apart from any real exit code.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// A browser of one teacher: keeps the session cookie and the CSRF token.
class Browser {
 public:
  explicit Browser(int port) : client_("127.0.0.1", port) {}

  httplib::Result Get(const std::string& path) { return client_.Get(path, Headers()); }

  httplib::Result Post(const std::string& path, httplib::Params form, bool withCsrf = true) {
    if (withCsrf && !csrf_.empty()) form.emplace("csrf", csrf_);
    auto r = client_.Post(path, Headers(), form);
    Remember(r);
    return r;
  }

  json PostJson(const std::string& path, httplib::Params form, int expect = 200) {
    auto r = Post(path, std::move(form));
    EXPECT_TRUE(r) << path;
    // EXPECT_TRUE records the failure but carries on, so a missing reply must not be dereferenced
    // below.
    if (!r) return json{};
    EXPECT_EQ(r->status, expect) << path << ": " << r->body;
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
    return json::parse(r->body, nullptr, false);
  }

  json GetJson(const std::string& path, int expect = 200) {
    auto r = Get(path);
    EXPECT_TRUE(r) << path;
    if (!r) return json{};
    EXPECT_EQ(r->status, expect) << path << ": " << r->body;
    return json::parse(r->body, nullptr, false);
  }

  // Sends no token, but Post still stores the cookie and token of the reply.
  bool SignIn(const std::string& email, const std::string& password) {
    auto r = Post("/teacher/api/signin", {{"email", email}, {"password", password}}, false);
    return r && r->status == 200;
  }

  std::string cookie;
  std::string csrf_;

 private:
  httplib::Headers Headers() const {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return h;
  }
  void Remember(const httplib::Result& r) {
    if (!r) return;
    const std::string set = r->get_header_value("Set-Cookie");
    // Keeps the name and value and drops the attributes: "a=b; Path=/" becomes "a=b".
    if (!set.empty()) cookie = set.substr(0, set.find(';'));
    const json j = json::parse(r->body, nullptr, false);
    // A reply without a token leaves the earlier one in use.
    if (j.is_object() && j.contains("csrf")) csrf_ = j["csrf"].get<std::string>();
  }
  httplib::Client client_;
};

class TeacherTest : public ServerTest {
 protected:
  // A teacher account with its own password chosen, signed in.
  std::unique_ptr<Browser> Teacher(const std::string& email, const std::string& school = "Oak Primary") {
    int status = 0;
    // Works on the same database file that the server under test uses, so the new account can sign
    // in there.
    const std::string out = RunServer("--db " + db_ + " --add-teacher " + email +
                                          " --school '" + school + "'", &status);
    EXPECT_EQ(status, 0) << out;
    std::smatch m;
    EXPECT_TRUE(std::regex_search(out, m, std::regex("password: (\\S+)"))) << out;
    const std::string once = m[1];
    auto b = std::make_unique<Browser>(server_->Port());
    EXPECT_TRUE(b->SignIn(email, once));
    b->PostJson("/teacher/api/password", {{"current", once}, {"new", "a long secret 1"}});
    // Proves that the new password took effect; tests sign in with it again later.
    EXPECT_TRUE(b->SignIn(email, "a long secret 1"));
    return b;
  }

  json NewClass(Browser& b, const std::string& name) {
    return b.PostJson("/teacher/api/classes/new", {{"name", name}});
  }
};

}  // namespace brontix::test
