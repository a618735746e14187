// brontix-server-load --port P --db FILE [--key KEY] [--seconds S] [--connections C]
// Drives a running server with C keep-alive clients for S seconds per route and
// prints requests per second for "/save", "/levels" and the cheapest route (the
// geolocation stand-in, which touches no database), with the ratios.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/SqliteConnection.h"

using namespace brontix::server;
using Clock = std::chrono::steady_clock;

namespace {

// Collects the first column of each row, so sql must select the id first. The connection closes on
// return, before any load is sent.
std::vector<std::string> Ids(const std::string& db, const char* sql) {
  SqliteConnection c(db);
  auto q = c.Prepare(sql);
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

// Builds twelve random values from 0 to max, joined by %2C, the form-encoded comma. Callers paste
// the result straight into a request body, so it must already be encoded; max = 3 may give
// 0%2C3%2C1 and so on.
std::string Row(std::mt19937& rng, int max) {
  std::string s;
  for (int j = 0; j < 12; ++j) {
    if (j) s += "%2C";
    s += std::to_string(rng() % static_cast<unsigned>(max + 1));
  }
  return s;
}

struct Result {
  double perSecond = 0;
  long failures = 0;
};

// body(rng) makes one request with the given client; true when it answered 200.
Result Run(int port, int connections, double seconds,
           const std::function<bool(httplib::Client&, std::mt19937&)>& one) {
  // Shared by all client threads, hence atomic; the other state a request changes, the client and
  // the generator, belongs to one thread.
  std::atomic<long> done{0}, failed{0};
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < connections; ++t)
    threads.emplace_back([&, t] {
      // One client per thread, so each holds its own kept-alive connection and the figures are not
      // dominated by connection set-up.
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      // Sends small requests at once instead of letting TCP hold them back to merge them.
      c.set_tcp_nodelay(true);
      // Seeds 1, 2, 3 and so on give each thread a different but repeatable stream of requests.
      std::mt19937 rng(static_cast<unsigned>(t + 1));
      // The deadline is checked only between requests, so one already under way at the end still
      // finishes and is counted.
      while (Clock::now() < end) {
        if (one(c, rng)) ++done;
        else ++failed;
      }
    });
  for (auto& th : threads) th.join();
  // Taken after the joins, so the time spent on those last requests is in the divisor too: 900
  // successes in 3.1 s count as about 290 a second, not 300.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  // Failures are reported beside the rate and do not raise it.
  return {static_cast<double>(done) / elapsed, failed.load()};
}

}  // namespace

int main(int argc, char** argv) {
  int port = 1337, connections = 8;
  double seconds = 3;
  std::string db, key = "BRONTIXDEV";
  // Reads flag and value in pairs. An unknown flag is skipped with its value, and a last flag
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--port") port = std::atoi(argv[i + 1]);
    else if (a == "--db") db = argv[i + 1];
    else if (a == "--key") key = argv[i + 1];
    else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (a == "--connections") connections = std::atoi(argv[i + 1]);
  }
  if (db.empty()) {
    std::fprintf(stderr, "usage: brontix-server-load --port P --db FILE [--key K] [--seconds S] [--connections C]\n");
    return 2;
  }
  // Up to 2,000 ids of each kind are read up front, so picking one during the run costs no query.
  const auto players = Ids(db, "SELECT id FROM players ORDER BY random() LIMIT 2000");
  const auto levels = Ids(db, "SELECT id FROM levels ORDER BY random() LIMIT 2000");
  // Must stop here on an empty list, since the save requests take rng() modulo the list sizes.
  if (players.empty() || levels.empty()) {
    std::fprintf(stderr, "the database holds no players or levels; run brontix-server-seed first\n");
    return 1;
  }
  const std::string form = "application/x-www-form-urlencoded";
  const char* sorts[] = {"playcount", "likescount", "timestamp"};

  // Runs first and alone: its rate is the divisor of both ratios printed at the end.
  const Result cheap = Run(port, connections, seconds, [&](httplib::Client& c, std::mt19937&) {
    auto r = c.Get("/json/?fields=countryCode,country");
    return r && r->status == 200;
  });
  const Result list = Run(port, connections, seconds, [&](httplib::Client& c, std::mt19937& rng) {
    // Asks for one of pages 0 to 99 in one of the three orders, so requests are spread over
    // different results.
    const std::string body = "apikey=" + key + "&page=" + std::to_string(rng() % 100) + "&sortby=" + sorts[rng() % 3];
    auto r = c.Post("/levels", body, form);
    return r && r->status == 200;
  });
  const Result save = Run(port, connections, seconds, [&](httplib::Client& c, std::mt19937& rng) {
    std::string body = "apikey=" + key + "&id=" + players[rng() % players.size()] + "&name=LOADREX&score=" +
                       std::to_string(rng() % 100000) + "&levelid=" + levels[rng() % levels.size()] +
                       "&levelcreator=X&levelscore=" + std::to_string(rng() % 2000) +
                       "&playtime=73.25043&timestamp=1700000000";
    // Adds the fields corrects0 to corrects11, and likewise incorrects and correcttimes, each with
    // twelve values: 144 per kind in every save.
    for (int i = 0; i < 12; ++i) {
      const std::string n = std::to_string(i);
      body += "&corrects" + n + "=" + Row(rng, 3) + "&incorrects" + n + "=" + Row(rng, 2) + "&correcttimes" + n +
              "=" + Row(rng, 900);
    }
    auto r = c.Post("/save", body, form);
    return r && r->status == 200;
  });

  std::printf("connections %d, %.1f s per route\n", connections, seconds);
  std::printf("%-22s %10.0f req/s  ratio 1.000  (failures %ld)\n", "GET /json/ (cheapest)", cheap.perSecond,
              cheap.failures);
  std::printf("%-22s %10.0f req/s  ratio %.3f  (failures %ld)\n", "POST /levels", list.perSecond,
              list.perSecond / cheap.perSecond, list.failures);
  std::printf("%-22s %10.0f req/s  ratio %.3f  (failures %ld)\n", "POST /save", save.perSecond,
              save.perSecond / cheap.perSecond, save.failures);
  return 0;
}
