// brontix-server: the game's backend on one SQLite file or a PostgreSQL database.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "BrontixVersion.h"
#include "server/ConfigReport.h"
#include "server/FactLearning.h"
#include "server/Cidr.h"
#include "server/HttpServer.h"
#include "server/Moderation.h"
#include "server/Metrics.h"
#include "server/Replies.h"
#include "server/ResultGuard.h"
#include "server/Routes.h"
#include "server/Settings.h"
#include "server/SqliteBackup.h"
#include "server/StaticFiles.h"
#include "server/StoreFactory.h"
#include "server/TeacherPortal.h"
#include "server/WordFilter.h"

using namespace brontix::server;

namespace {

// Every connection is a descriptor; thousands of idle children must not stop the server accepting.
void RaiseDescriptorLimit() {
  rlimit l{};
  if (getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    setrlimit(RLIMIT_NOFILE, &l);
  }
}

// A parent's access or deletion request, answered from the command line.
int RunAction(Store& store, ClassStore& classes, const Settings& s) {
  if (!s.exportPlayer.empty()) {
    const auto record = store.Export(s.exportPlayer);
    if (!record) {
      std::cerr << "brontix-server: no player has that secret code\n";
      return 1;
    }
    // The classes they joined are held too, by the class store.
    auto all = nlohmann::json::parse(Replies::Export(*record));
    auto joined = nlohmann::json::array();
    for (const auto& c : classes.ClassesJoinedBy(s.exportPlayer))
      joined.push_back({{"classid", c.id}, {"name", c.name}, {"joined", c.joined}});
    all["classes"] = joined;
    all["classplaytime"] = classes.Activity(s.exportPlayer, 0).millisSince / 1000;
    auto plays = nlohmann::json::array();
    for (const auto& p : classes.Plays(s.exportPlayer)) plays.push_back({{"at", p.at}, {"millis", p.millis}});
    all["plays"] = plays;
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    all["refusedthisweek"] = classes.Refused(s.exportPlayer, TeacherPortal::WeekStart(now));
    std::cout << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    return 0;
  }
  if (!store.DeletePlayer(s.deletePlayer)) {
    std::cerr << "brontix-server: no player has that secret code\n";
    return 1;
  }
  classes.ForgetPlayer(s.deletePlayer);
  std::cout << "brontix-server: player deleted" << std::endl;
  return 0;
}

// A grown-up acting on reports from the command line.
int RunModeration(Store& store, SafetyStore& safety, const Settings& s) {
  Moderation moderation(store, safety);
  if (s.listReports) {
    std::cout << moderation.ReportsText() << std::flush;
    return 0;
  }
  if (!s.hideLevel.empty()) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (!moderation.HideLevel(s.hideLevel, now)) {
      std::cerr << "brontix-server: no level has the id " << s.hideLevel << "\n";
      return 1;
    }
    std::cout << "Level " << s.hideLevel << " is hidden from every list." << std::endl;
    return 0;
  }
  const auto name = moderation.RenamePlayer(s.renamePlayer);
  if (!name) {
    std::cerr << "brontix-server: no player has the public id " << s.renamePlayer << "\n";
    return 1;
  }
  std::cout << "Player " << s.renamePlayer << " is now called " << *name << "; they are told at their next sign-in."
            << std::endl;
  return 0;
}

// The figures beyond requests and their times that tell an operator how the server is doing.
void WatchFigures(Metrics& m, const Routes& routes, Store& store, const TeacherPortal& portal) {
  const auto& c = routes.Counts();
  const auto& g = routes.Guesses();
  m.Counter("brontix_results_impossible_total", "Results refused as more than one play could have produced.",
            [&c] { return static_cast<double>(c.impossibleResults.load()); });
  m.Counter("brontix_guesses_wrong_total", "Wrong secret codes, join codes and device ids.",
            [&g] { return static_cast<double>(g.Misses()); });
  m.Counter("brontix_guesses_refused_total", "Look-ups refused with 429 by the guess limits.",
            [&g] { return static_cast<double>(g.Refused()); });
  m.Gauge("brontix_writes_waiting", "Writes queued for the database or running now.",
          [&store] { return static_cast<double>(store.WritesWaiting()); });
  m.Counter("brontix_database_busy_total", "Writes the database could not take in time (answered 503).",
            [&c] { return static_cast<double>(c.databaseBusy.load()); });
  m.Counter("brontix_database_full_total", "Writes refused because the database's disk is full (answered 503).",
            [&c] { return static_cast<double>(c.databaseFull.load()); });
  m.Counter("brontix_faults_total", "Requests that failed inside the server (answered 500).",
            [&c] { return static_cast<double>(c.faults.load()); });
  const auto& p = portal.Passwords();
  m.Counter("brontix_password_checks_total", "Teachers' password hashes checked (sign-ins and password changes).",
            [&p] { return static_cast<double>(p.Checked()); });
  m.Counter("brontix_password_check_work_total", "Work of those checks: each hash's memory in KiB times its passes.",
            [&p] { return static_cast<double>(p.CheckWork()); });
}

// Deletes players not seen for the set number of days, at start and then daily.
class RetentionSweep {
 public:
  // The first sweep is done before the server answers anyone.
  RetentionSweep(Store& store, ClassStore& classes, int days) : store_(store), classes_(classes), days_(days) {
    if (days_ <= 0) return;
    Sweep();
    thread_ = std::thread([this] { Run(); });
  }
  ~RetentionSweep() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Sweep() {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    try {
      const auto gone = store_.DeleteUnseenSince(now - static_cast<std::int64_t>(days_) * 86400);
      for (const auto& id : gone) classes_.ForgetPlayer(id);
      if (!gone.empty())
        std::cout << "brontix-server: deleted " << gone.size() << " players not seen for " << days_ << " days" << std::endl;
    } catch (const std::exception& e) {
      std::cerr << "brontix-server: retention sweep failed: " << e.what() << std::endl;
    }
  }

  void Run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::hours(24), [this] { return stop_; })) Sweep();
  }

  Store& store_;
  ClassStore& classes_;
  const int days_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "brontix-server " << BRONTIX_VERSION << "\n";
    return 0;
  }
  std::string error;
  auto settings = Settings::Load(std::vector<std::string>(argv + 1, argv + argc), &std::getenv, &error);
  if (!settings) {
    std::cerr << "brontix-server: " << error << " (brontix-server --help lists the options)\n";
    return 2;
  }
  if (settings->help) {
    std::cout << Settings::Usage();
    return 0;
  }
  if (settings->checkConfig) return ConfigReport::Print(*settings, std::cout) ? 0 : 1;
  if (!settings->backup.empty()) {
    if (StoreFactory::IsPostgres(settings->db)) {
      std::cerr << "brontix-server: --backup copies a SQLite database; for PostgreSQL use pg_dump\n";
      return 2;
    }
    if (std::string why; !SqliteBackup::Copy(settings->db, settings->backup, &why)) {
      std::cerr << "brontix-server: " << why << "\n";
      return 1;
    }
    std::cout << "brontix-server: " << settings->db << " copied to " << settings->backup << std::endl;
    return 0;
  }
  if (std::error_code ec; !settings->webRoot.empty() && !std::filesystem::is_directory(settings->webRoot, ec)) {
    std::cerr << "brontix-server: --web-root " << settings->webRoot << " is not a folder\n";
    return 2;
  }
  RaiseDescriptorLimit();

  // Blocked before any thread starts, so every thread inherits the mask and the
  // signals reach only the waiter below, which stops the server in order.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    std::unique_ptr<Store> opened;
    std::unique_ptr<ClassStore> classes;
    std::unique_ptr<SafetyStore> safeties;
    try {
      opened = StoreFactory::Open(*settings);
      classes = StoreFactory::OpenClasses(*settings, *opened);
      safeties = StoreFactory::OpenSafety(*settings, *opened);
    } catch (const std::exception& e) {
      std::cerr << "brontix-server: cannot use the database " << StoreFactory::Describe(settings->db) << ": "
                << e.what() << "\n";
      return 1;
    }
    Store& store = *opened;
    ClassStore& classStore = *classes;
    SafetyStore& safety = *safeties;
    if (!settings->exportPlayer.empty() || !settings->deletePlayer.empty())
      return RunAction(store, classStore, *settings);
    if (settings->listReports || !settings->hideLevel.empty() || !settings->renamePlayer.empty())
      return RunModeration(store, safety, *settings);
    const WordFilter filter = WordFilter::Builtin();
    ResultGuard guard(classStore, [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    });
    Routes routes(store, safety, guard, *settings, filter);
    FactLearning learning(store);
    TeacherPortal portal(classStore, store, learning, filter, [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    });
    if (!settings->addTeacher.empty()) {
      const std::string password = portal.AddTeacher(settings->addTeacher, settings->teacherSchool);
      if (password.empty()) {
        std::cerr << "brontix-server: " << settings->addTeacher << " already has an account\n";
        return 1;
      }
      // Shown once, to whoever made the account; only its hash is kept.
      std::cout << "Teacher " << settings->addTeacher << " added. One-time password: " << password << "\n"
                << "They sign in at /teacher/ on this server and choose their own password.\n";
      return 0;
    }
    if (!settings->removeTeacher.empty()) {
      if (!portal.RemoveTeacher(settings->removeTeacher)) {
        std::cerr << "brontix-server: no teacher account for " << settings->removeTeacher << "\n";
        return 1;
      }
      std::cout << "Teacher " << settings->removeTeacher << " removed, with their classes.\n";
      return 0;
    }
    routes.SetPortal(&portal);
    routes.SetClasses(&classStore);
    Moderation moderation(store, safety);
    portal.SetModeration(&safety, &moderation);

    std::vector<Cidr> metricsAllowed;
    for (const auto& range : settings->metricsAllow) metricsAllowed.push_back(*Cidr::Parse(range));
    Metrics metrics(std::move(metricsAllowed));
    WatchFigures(metrics, routes, store, portal);

    HttpServer::Options options;
    options.observe = [&metrics](const std::string& route, int status, double seconds) {
      metrics.Observe(route, status, seconds);
    };
    options.readThreads = settings->threads;
    // Twice as many writers: each batch of grouped saves can only be as large as their number.
    options.writeThreads = settings->threads * 2;
    options.maxBody = Routes::kMaxBody;
    options.trustedProxies = settings->trustedProxies;
    options.maxConnectionsPerAddress = static_cast<std::size_t>(settings->maxConnectionsPerAddress);
    HttpServer server(options);
    if (!settings->tlsCert.empty() && !server.UseTls(settings->tlsCert, settings->tlsKey)) {
      std::cerr << "brontix-server: cannot load the TLS certificate " << settings->tlsCert << " and key "
                << settings->tlsKey << "\n";
      return 1;
    }
    routes.Install(server);
    metrics.Install(server);
    const StaticFiles files(settings->webRoot);
    if (!settings->webRoot.empty()) files.Install(server);

    const int port = server.Listen(settings->bind, settings->port);
    if (port == 0) {
      std::cerr << "brontix-server: cannot listen on " << settings->bind << ":" << settings->port << "\n";
      return 1;
    }

    std::thread waiter([&] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      // A stop that comes before Run makes Run return at once.
      server.Stop();
    });
    // The key is never printed; only where it came from. Nor is a database password.
    std::cout << "brontix-server listening on " << settings->bind << ":" << port << " database "
              << StoreFactory::Describe(settings->db)
              << " (api key from " << settings->apiKeySource << ")"
              << (settings->tlsCert.empty() ? "" : " over HTTPS")
              << (settings->webRoot.empty() ? "" : " web root " + settings->webRoot) << std::endl;
    // Bound already, so early requests wait in the queue until this first sweep is done.
    RetentionSweep sweep(store, classStore, settings->retentionDays);
    server.Run();
    // Wake the waiter if the server ended by itself.
    kill(getpid(), SIGTERM);
    waiter.join();
    std::cout << "brontix-server stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "brontix-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
