/*
 * Collects request counts and latencies and writes them as Prometheus text. Observe adds each
 * answered request to maps keyed by route, while Counter and Gauge store callbacks that are read
 * only when Render runs. One mutex covers all of it, so a render sees no half-counted request.
 * Install puts Render behind the address check in Allowed.
 */
#include "server/Metrics.h"

#include <iomanip>
#include <sstream>

#include "server/AddressKey.h"
#include "server/HttpServer.h"

namespace brontix::server {
namespace {

// A label value as the text format wants it.
std::string Label(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    // A raw newline would end the sample line, so it becomes a backslash and an n.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string Number(double v) {
  std::ostringstream s;
  // The stream's default of six digits would print 1234567 as 1.23457e+06; ten keep it whole.
  s << std::setprecision(10) << v;
  return s.str();
}

}  // namespace

void Metrics::Observe(const std::string& route, int status, double seconds) {
  const std::string name = route.empty() ? "none" : route;
  std::lock_guard lock(mutex_);
  ++requests_[{name, status}];
  Latency& l = latency_[name];
  // Buckets are cumulative, as the format requires: 0.03 s adds one to each of the eight from 0.05
  // up. Over 10 s none of them grows, and only count, printed as +Inf, holds the request.
  for (std::size_t i = 0; i < std::size(kBuckets); ++i)
    if (seconds <= kBuckets[i]) ++l.buckets[i];
  ++l.count;
  l.sum += seconds;
}

void Metrics::Counter(std::string name, std::string help, std::function<double()> read) {
  std::lock_guard lock(mutex_);
  figures_.push_back({std::move(name), std::move(help), "counter", std::move(read)});
}

void Metrics::Gauge(std::string name, std::string help, std::function<double()> read) {
  std::lock_guard lock(mutex_);
  figures_.push_back({std::move(name), std::move(help), "gauge", std::move(read)});
}

bool Metrics::Allowed(const std::string& address) const {
  static const Cidr kLoopback4 = *Cidr::Parse("127.0.0.0/8");
  static const Cidr kLoopback6 = *Cidr::Parse("::1");
  if (kLoopback4.Holds(address) || kLoopback6.Holds(address)) return true;
  for (const auto& c : allowed_)
    if (c.Holds(address)) return true;
  return false;
}

std::string Metrics::Render() {
  std::ostringstream out;
  std::lock_guard lock(mutex_);
  out << "# HELP brontix_requests_total Requests answered, by route and status.\n"
         "# TYPE brontix_requests_total counter\n";
  for (const auto& [key, n] : requests_)
    out << "brontix_requests_total{route=\"" << Label(key.first) << "\",status=\"" << key.second << "\"} " << n << "\n";
  out << "# HELP brontix_request_seconds Time from a request's arrival to its answer, by route.\n"
         "# TYPE brontix_request_seconds histogram\n";
  for (const auto& [route, l] : latency_) {
    const std::string r = Label(route);
    for (std::size_t i = 0; i < std::size(kBuckets); ++i)
      out << "brontix_request_seconds_bucket{route=\"" << r << "\",le=\"" << Number(kBuckets[i]) << "\"} "
          << l.buckets[i] << "\n";
    out << "brontix_request_seconds_bucket{route=\"" << r << "\",le=\"+Inf\"} " << l.count << "\n"
        << "brontix_request_seconds_sum{route=\"" << r << "\"} " << Number(l.sum) << "\n"
        << "brontix_request_seconds_count{route=\"" << r << "\"} " << l.count << "\n";
  }
  // The callbacks run with mutex_ held: one that calls Observe, Counter, Gauge or Render on this
  // object would deadlock, and a slow one holds up Observe.
  for (const auto& f : figures_)
    out << "# HELP " << f.name << " " << f.help << "\n# TYPE " << f.name << " " << f.type << "\n"
        << f.name << " " << Number(f.read()) << "\n";
  return out.str();
}

void Metrics::Install(HttpServer& server) {
  // The handler keeps a bare this, so the Metrics object must outlive the server's use of the
  // route.
  server.Get("/metrics", HttpServer::Work::Read, [this](const HttpRequest& req, HttpResponse& res) {
    // The client as the trusted proxy names it: nginx on this machine does not make everyone local.
    if (!Allowed(AddressKey::Plain(req.remoteAddress))) {
      res.status = 403;
      res.SetContent("metrics are for the people who run the server", "text/plain");
      return;
    }
    res.SetHeader("Cache-Control", "no-store");
    res.SetContent(Render(), "text/plain; version=0.0.4; charset=utf-8");
  });
}

}  // namespace brontix::server
