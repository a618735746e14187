// The server ending TLS itself: the teacher's cookie only ever over it, browsers told to stay
// on it, and only key exchanges with forward secrecy and AEAD ciphers on TLS 1.2.
#include <signal.h>

#include <cstdlib>

#include "tests/server/TeacherFixture.h"

namespace brontix::test {
namespace {

using TlsTest = TeacherTest;

// The same server is stopped and started again with a certificate, so what is checked is a real
// handshake on a live port and not a setting.
TEST_F(TlsTest, TheCookieIsSecureEveryReplyAsksForHttpsAndWeakSuitesAreRefused) {
  // The account has to outlive the restart, since the sign-in below uses the same address.
  Teacher("oak@school.org");
  ASSERT_TRUE(MakeCertificate(dir_));
  Stop(SIGTERM);
  StartWith({"--tls-cert", dir_.File("cert.pem"), "--tls-key", dir_.File("key.pem")});
  httplib::SSLClient tls("127.0.0.1", server_->Port());
  // The certificate the server was started with is also the client's only trust root, so
  // verification can stay on.
  tls.set_ca_cert_path(dir_.File("cert.pem").c_str());
  tls.enable_server_certificate_verification(true);
  // In a form body %40 stands for @ and + for a space, so the password sent is "a long secret 1".
  auto r = tls.Post("/teacher/api/signin", "email=oak%40school.org&password=a+long+secret+1",
                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_NE(r->get_header_value("Set-Cookie").find("; Secure"), std::string::npos) << r->get_header_value("Set-Cookie");
  EXPECT_EQ(r->get_header_value("Strict-Transport-Security"), "max-age=31536000");
  auto page = tls.Get("/teacher/");
  // A refusal must carry the header too, so this request is made to fail with 400.
  auto refused = tls.Post("/user", "apikey=BRONTIXDEV&id=NOSUCHID", "application/x-www-form-urlencoded");
  ASSERT_TRUE(page && refused);
  EXPECT_EQ(page->get_header_value("Strict-Transport-Security"), "max-age=31536000");
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(refused->get_header_value("Strict-Transport-Security"), "max-age=31536000");

  struct Suite {
    const char* flags;
    bool accepted;
  } suites[] = {
      {"-tls1_2 -cipher AES128-SHA", false},                     // static RSA, CBC
      {"-tls1_2 -cipher AES256-GCM-SHA384", false},              // static RSA
      {"-tls1_2 -cipher ECDHE-RSA-AES128-SHA", false},           // CBC with SHA-1
      {"-tls1_2 -cipher ECDHE-RSA-AES256-SHA384", false},        // CBC
      {"-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256", true},
      {"-tls1_2 -cipher ECDHE-RSA-CHACHA20-POLY1305", true},
      {"-tls1_3", true},
      {"-tls1_1", false},
  };
  for (const auto& s : suites) {
    // With its input at /dev/null s_client ends right after connecting, so its exit code tells
    // whether the handshake worked. A machine without openssl would fail the rows marked true.
    const std::string cmd = "openssl s_client -connect 127.0.0.1:" + std::to_string(server_->Port()) + " " + s.flags +
                            " </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()) == 0, s.accepted) << s.flags;
  }
}

// Behind a proxy that ends TLS, only the trusted proxy's word makes the cookie Secure.
TEST_F(TlsTest, OnlyTheTrustedProxySaysTheClientCameOverHttps) {
  Teacher("oak@school.org");
  for (const bool trusted : {true, false}) {
    Stop(SIGTERM);
    // The client and its header are the same in both rounds; only the flag differs, so it alone
    // decides the cookie.
    StartWith(trusted ? std::vector<std::string>{"--trusted-proxy", "127.0.0.1"} : std::vector<std::string>{});
    httplib::Client c("127.0.0.1", server_->Port());
    auto r = c.Post("/teacher/api/signin", {{"X-Forwarded-Proto", "https"}},
                    "email=oak%40school.org&password=a+long+secret+1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->get_header_value("Set-Cookie").find("; Secure") != std::string::npos, trusted);
    // Absent in both rounds, because this server speaks plain HTTP itself.
    EXPECT_FALSE(r->has_header("Strict-Transport-Security"));
  }
}

}  // namespace
}  // namespace brontix::test
