// Teacher sign-in against a stranger: no lock-out from elsewhere, no telling accounts apart by
// time, a crowd of tries that neither eats the memory nor holds up a save, whole CSRF tokens
// from the body only, other sites refused, and sessions that end after eight hours.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/server/RawConnection.h"
#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using nlohmann::json;
using SignInTest = TeacherTest;

constexpr const char* kEmail = "oak@school.org";

httplib::Result TrySignIn(Browser& b, const std::string& email, const std::string& password) {
  return b.Post("/teacher/api/signin", {{"email", email}, {"password", password}}, false);
}

TEST_F(SignInTest, AStrangerElsewhereCannotKeepTheTeacherOut) {
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1"});
  Teacher(kEmail);
  Browser stranger(server_->Port());
  stranger.realIp = "203.0.113.9";
  // The pauses (1, 2, 4 ... seconds) are far longer than a refusal takes, so only the first
  // few tries reach a password check.
  int checked = 0;
  std::string wait;
  for (int i = 0; i < 12; ++i) {
    auto r = TrySignIn(stranger, kEmail, "guess" + std::to_string(i));
    ASSERT_TRUE(r);
    if (r->status == 429) {
      wait = r->get_header_value("Retry-After");
    } else {
      EXPECT_EQ(r->status, 401);
      ++checked;
    }
  }
  EXPECT_LE(checked, 4);
  EXPECT_GE(std::atoi(wait.c_str()), 1) << wait;
  // Even the right password waits out the pause from that address.
  auto r = TrySignIn(stranger, kEmail, "a long secret 1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 429);
  // The wait itself, for the pages to say in the reader's language; the English for older pages.
  const auto body = nlohmann::json::parse(r->body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << r->body;
  EXPECT_EQ(body.value("waitSeconds", -1), std::atoi(r->get_header_value("Retry-After").c_str())) << r->body;
  EXPECT_EQ(body.value("error", "").rfind("Too many tries. Try again in ", 0), 0u) << r->body;
  Browser teacher(server_->Port());
  teacher.realIp = "198.51.100.7";
  EXPECT_TRUE(teacher.SignIn(kEmail, "a long secret 1"));
}

// The password hashes the server has checked, and their work, as it reports them to an operator.
std::pair<double, double> HashWork(int port) {
  httplib::Client c("127.0.0.1", port);
  auto r = c.Get("/metrics");
  double checked = -1, work = -1;
  if (!r || r->status != 200) return {checked, work};
  std::istringstream in(r->body);
  std::string name;
  double value = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    if (!(words >> name >> value)) continue;
    if (name == "brontix_password_checks_total") checked = value;
    if (name == "brontix_password_check_work_total") work = value;
  }
  return {checked, work};
}

// An e-mail with no account gets the same answer after the same key derivation, hash for hash
// and in memory times passes, so nothing tells the two apart, not even on a busy machine.
TEST_F(SignInTest, AWrongPasswordTakesAsLongWhetherOrNotTheAccountExists) {
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1"});
  Teacher(kEmail);
  double knownWork = -1;
  for (int i = 0; i < 6; ++i) {
    Browser b(server_->Port());
    b.realIp = LoopbackAddress(i);
    const bool real = i % 2 == 0;
    const auto before = HashWork(server_->Port());
    auto r = TrySignIn(b, real ? kEmail : "nobody" + std::to_string(i) + "@school.org", "wrong password");
    const auto after = HashWork(server_->Port());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 401);
    ASSERT_EQ(r->body, R"({"error":"Wrong e-mail or password"})");
    ASSERT_GE(before.first, 0) << "no password figures in /metrics";
    EXPECT_EQ(after.first - before.first, 1) << (real ? "known" : "unknown") << " e-mail, try " << i;
    const double work = after.second - before.second;
    if (real && knownWork < 0) knownWork = work;
    EXPECT_GT(work, 0) << i;
    EXPECT_EQ(work, knownWork) << (real ? "known" : "unknown") << " e-mail, try " << i;
  }
}

// 200 tries at once from 200 addresses: the password checks queue, the server's memory stays
// small, and a child's save is answered meanwhile.
TEST_F(SignInTest, ACrowdOfSignInsQueuesInLittleMemoryAndASaveIsAnsweredMeanwhile) {
  RaiseDescriptorLimit();
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1"});
  Teacher(kEmail);
  const std::string anna = NewPlayer("ANNA");
  std::vector<std::unique_ptr<RawConnection>> crowd;
  for (int i = 0; i < 200; ++i) {
    const std::string body = std::string("email=") + (i % 2 ? "oak%40school.org" : "x" + std::to_string(i) + "%40b.org") +
                             "&password=wrong+password";
    crowd.push_back(std::make_unique<RawConnection>(server_->Port()));
    ASSERT_TRUE(crowd.back()->Send("POST /teacher/api/signin HTTP/1.1\r\nHost: t\r\nX-Real-IP: " + LoopbackAddress(i) +
                                   "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\n\r\n" + body));
  }
  const SaveData saved = Save(anna, 0, "OFFICIAL1", 10);
  EXPECT_EQ(saved.score, 10);
  int wrong = 0, busy = 0;
  for (auto& c : crowd) {
    const auto r = c->Read();
    if (r.status == 401) ++wrong;
    if (r.status == 503) {
      ++busy;
      EXPECT_NE(r.headers.find("Retry-After"), std::string::npos) << r.headers;
    }
  }
  EXPECT_EQ(wrong + busy, 200);
  EXPECT_GT(wrong, 0);
  EXPECT_LT(server_->PeakKilobytes(), 200 * 1024);
}

TEST_F(SignInTest, ChangesNeedTheWholeTokenFromTheFormAndNoOtherSite) {
  auto t = Teacher(kEmail);
  const std::string token = t->csrf_;
  ASSERT_EQ(token.size(), 64u);
  for (const std::string& wrong : {token.substr(0, 1), token.substr(0, 63), token + "0", std::string(64, '0')}) {
    auto r = t->Post("/teacher/api/classes/new", {{"name", "Year 4"}, {"csrf", wrong}}, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << wrong.size() << " characters";
  }
  // The token in the address, where logs and histories keep it, does not count.
  auto inUrl = t->Post("/teacher/api/classes/new?csrf=" + token, {{"name", "Year 4"}}, false);
  ASSERT_TRUE(inUrl);
  EXPECT_EQ(inUrl->status, 403);
  EXPECT_TRUE(t->GetJson("/teacher/api/classes")["classes"].empty());

  // Another site's page in the teacher's browser is refused; the server's own pages are not.
  t->origin = "https://pages.example.net";
  t->PostJson("/teacher/api/classes/new", {{"name", "Year 4"}}, 403);
  Browser elsewhere(server_->Port());
  elsewhere.origin = "http://evil.example";
  auto r = TrySignIn(elsewhere, kEmail, "a long secret 1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 403);
  t->origin = "http://127.0.0.1:" + std::to_string(server_->Port());
  t->PostJson("/teacher/api/classes/new", {{"name", "Year 4"}}, 200);
}

TEST_F(SignInTest, SecretCodesInTheAddressAreNotReadAndOtherSitesAreRefused) {
  const std::string sam = NewPlayer("SAM");
  Browser parent(server_->Port());
  auto r = parent.Post("/parent/api/child?code=" + sam, {});
  ASSERT_TRUE(r);
  EXPECT_NE(r->status, 200);
  EXPECT_EQ(r->body.find("SAMRAPTOR"), std::string::npos);
  // The game's routes read their fields from the form only, too.
  EXPECT_EQ(api_->PostRaw("/user?id=" + sam, "apikey=BRONTIXDEV").status, 400);
  EXPECT_EQ(api_->PostRaw("/user?apikey=BRONTIXDEV", "id=" + sam).status, 403);
  parent.origin = "https://elsewhere.example";
  EXPECT_EQ(parent.PostJson("/parent/api/child", {{"code", sam}}, 403)["error"], "Requests from other sites are refused");
  parent.origin.clear();
  EXPECT_EQ(parent.PostJson("/parent/api/child", {{"code", sam}})["name"], "SAMRAPTOR");
}

// The server runs on a clock the test moves (libfaketime reads the offset from a file).
TEST_F(SignInTest, ASessionEndsAfterEightHours) {
  StartOnMovableClock();
  auto t = Teacher(kEmail);
  MoveClock("+28500");  // 7 h 55 min
  EXPECT_EQ(t->GetJson("/teacher/api/me")["email"], kEmail);
  MoveClock("+29100");  // 8 h 5 min
  t->GetJson("/teacher/api/me", 401);
  // Signing in again starts a new eight hours from the moved clock.
  EXPECT_TRUE(t->SignIn(kEmail, "a long secret 1"));
  EXPECT_EQ(t->GetJson("/teacher/api/me")["email"], kEmail);
}

}  // namespace
}  // namespace brontix::test
