/*
 * Drives the real server two ways: as one-off commands whose output is captured, and over HTTP as
 * a browser that carries its cookie and CSRF token along. Post passes each reply through Remember,
 * so a new cookie or token is ready for the next request, while Get sends that state without
 * updating it. Teacher joins both ways, since the one-time password printed by the command is what
 * the browser first signs in with.
 */
#include "tests/server/TeacherFixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <regex>

namespace brontix::test {

using nlohmann::json;

std::string RunServer(const std::string& args, int* status) {
  const std::string cmd = std::string(BRONTIX_SERVER_BIN) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  // If popen fails, rc is -1, which does not count as a normal exit, so the caller gets status -1,
  // just as for a command ended by a signal.
  const int rc = p ? pclose(p) : -1;
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

httplib::Result Browser::Post(const std::string& path, httplib::Params form, bool withCsrf) {
  if (withCsrf && !csrf_.empty()) form.emplace("csrf", csrf_);
  auto r = client_.Post(path, Headers(), form);
  Remember(r);
  return r;
}

json Browser::PostJson(const std::string& path, httplib::Params form, int expect) {
  auto r = Post(path, std::move(form));
  EXPECT_TRUE(r) << path;
  if (!r) return json{};
  EXPECT_EQ(r->status, expect) << path << ": " << r->body;
  // With exceptions off, a body that isn't JSON gives a discarded value instead of throwing.
  return json::parse(r->body, nullptr, false);
}

json Browser::GetJson(const std::string& path, int expect) {
  auto r = Get(path);
  EXPECT_TRUE(r) << path;
  if (!r) return json{};
  EXPECT_EQ(r->status, expect) << path << ": " << r->body;
  return json::parse(r->body, nullptr, false);
}

bool Browser::SignIn(const std::string& email, const std::string& password) {
  auto r = Post("/teacher/api/signin", {{"email", email}, {"password", password}}, false);
  return r && r->status == 200;
}

httplib::Headers Browser::Headers() const {
  httplib::Headers h;
  if (!cookie.empty()) h.emplace("Cookie", cookie);
  if (!realIp.empty()) h.emplace("X-Real-IP", realIp);
  if (!origin.empty()) h.emplace("Origin", origin);
  return h;
}

void Browser::Remember(const httplib::Result& r) {
  if (!r) return;
  const std::string set = r->get_header_value("Set-Cookie");
  if (!set.empty()) cookie = set.substr(0, set.find(';'));
  const json j = json::parse(r->body, nullptr, false);
  if (j.is_object() && j.contains("csrf")) csrf_ = j["csrf"].get<std::string>();
}

std::unique_ptr<Browser> TeacherTest::Teacher(const std::string& email, const std::string& school) {
  int status = 0;
  // popen hands this to a shell, so the quotes keep "Oak Primary" one argument.
  const std::string out = RunServer("--db " + db_ + " --add-teacher " + email + " --school '" + school + "'", &status);
  EXPECT_EQ(status, 0) << out;
  std::smatch m;
  EXPECT_TRUE(std::regex_search(out, m, std::regex("password: (\\S+)"))) << out;
  const std::string once = m[1];
  auto b = std::make_unique<Browser>(server_->Port());
  EXPECT_TRUE(b->SignIn(email, once));
  b->PostJson("/teacher/api/password", {{"current", once}, {"new", "a long secret 1"}});
  // The password change ends the session, hence the second sign-in.
  EXPECT_TRUE(b->SignIn(email, "a long secret 1"));
  return b;
}

}  // namespace brontix::test
