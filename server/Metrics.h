#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/Cidr.h"

namespace brontix::server {

class HttpServer;

// The figures an operator watches, as GET /metrics in Prometheus's text format: requests by
// route and status, their latency, and counts and gauges other parts hand in. Answered only to
// loopback and to the address ranges allowed.
class Metrics {
 public:
  explicit Metrics(std::vector<Cidr> allowed = {}) : allowed_(std::move(allowed)) {}

  // One answered request; route is the path its handler was installed for ("" when none was).
  void Observe(const std::string& route, int status, double seconds);
  // A figure read when the metrics are asked for: a counter only grows, a gauge goes up and down.
  void Counter(std::string name, std::string help, std::function<double()> read);
  void Gauge(std::string name, std::string help, std::function<double()> read);

  bool Allowed(const std::string& address) const;
  std::string Render();
  void Install(HttpServer& server);

  static constexpr double kBuckets[] = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

 private:
  struct Latency {
    std::uint64_t buckets[std::size(kBuckets)] = {};
    std::uint64_t count = 0;
    double sum = 0;
  };
  struct Figure {
    std::string name, help, type;
    std::function<double()> read;
  };

  const std::vector<Cidr> allowed_;
  std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::uint64_t> requests_;
  std::map<std::string, Latency> latency_;
  std::vector<Figure> figures_;
};

}  // namespace brontix::server
