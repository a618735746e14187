// GET /metrics: the operator's figures in Prometheus's text format, for loopback and the
// address ranges allowed only.
#include <signal.h>

#include <httplib.h>

#include <regex>
#include <sstream>

#include "tests/server/ServerFixture.h"

namespace brontix::test {
namespace {

using MetricsTest = ServerTest;

Reply Metrics(int port, const std::string& realIp = "") {
  httplib::Client c("127.0.0.1", port);
  httplib::Headers h;
  if (!realIp.empty()) h.emplace("X-Real-IP", realIp);
  auto r = c.Get("/metrics", h);
  if (!r) return {};
  return {r->status, r->body};
}

// The value of one sample line ("name{labels} value"), or -1 when there is none.
double Sample(const std::string& text, const std::string& series) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
  return -1;
}

TEST_F(MetricsTest, TheFiguresCountRequestsRefusalsAndWaitingWrites) {
  const std::string anna = NewPlayer("ANNA");
  for (int i = 0; i < 3; ++i) Post("/user", {{"id", anna}});
  Post("/user", {{"id", "NOSUCHID"}});
  // A score the answers cannot have earned.
  EXPECT_EQ(Post("/save", SaveForm(anna, 0, "OFFICIAL1", 100000, "5", {})).status, 400);
  const Reply m = Metrics(server_->Port());
  ASSERT_EQ(m.status, 200);
  const std::string& t = m.body;
  EXPECT_EQ(Sample(t, R"(brontix_requests_total{route="/user",status="200"})"), 3) << t;
  EXPECT_EQ(Sample(t, R"(brontix_requests_total{route="/user",status="400"})"), 1);
  EXPECT_EQ(Sample(t, R"(brontix_requests_total{route="/save",status="400"})"), 1);
  EXPECT_EQ(Sample(t, R"(brontix_request_seconds_count{route="/user"})"), 4);
  EXPECT_EQ(Sample(t, R"(brontix_request_seconds_bucket{route="/user",le="+Inf"})"), 4);
  EXPECT_GE(Sample(t, R"(brontix_request_seconds_bucket{route="/user",le="10"})"),
            Sample(t, R"(brontix_request_seconds_bucket{route="/user",le="0.005"})"));
  EXPECT_EQ(Sample(t, "brontix_results_impossible_total"), 1);
  EXPECT_EQ(Sample(t, "brontix_guesses_wrong_total"), 1);
  EXPECT_EQ(Sample(t, "brontix_guesses_refused_total"), 0);
  EXPECT_EQ(Sample(t, "brontix_writes_waiting"), 0);
  for (const char* series : {"brontix_database_busy_total", "brontix_database_full_total", "brontix_faults_total"})
    EXPECT_EQ(Sample(t, series), 0) << series;
  // Every line is a comment or a sample, as Prometheus reads them.
  const std::regex sample(R"([a-z_]+(\{[a-z]+="[^"]*"(,[a-z]+="[^"]*")*\})? -?[0-9.e+]+)");
  std::istringstream in(t);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("# HELP ", 0) != 0 && line.rfind("# TYPE ", 0) != 0) EXPECT_TRUE(std::regex_match(line, sample)) << line;
  EXPECT_EQ(t.find(anna), std::string::npos);
}

TEST_F(MetricsTest, OnlyLoopbackAndTheAllowedRangesMayRead) {
  Stop(SIGTERM);
  StartWith({"--trusted-proxy", "127.0.0.1", "--metrics-allow", "10.20.0.0/16, 2001:db8::/32"});
  struct Case {
    const char* from;  // as the proxy names the client; "" for the test's own loopback
    int status;
  } cases[] = {{"", 200}, {"10.20.3.4", 200}, {"::ffff:10.20.9.9", 200}, {"2001:db8::7", 200},
               {"10.21.0.1", 403}, {"203.0.113.5", 403}, {"2001:db9::1", 403}};
  for (const auto& c : cases) EXPECT_EQ(Metrics(server_->Port(), c.from).status, c.status) << c.from;
  ServerProcess bad({dir_.File("other.db"), {"--metrics-allow", "10.0.0.0/33"}, {}});
  EXPECT_FALSE(bad.Started());
  EXPECT_EQ(bad.Stop(SIGTERM), 2);
}

}  // namespace
}  // namespace brontix::test
