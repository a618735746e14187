// brontix-server: the game's backend on one SQLite file or a PostgreSQL database.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "BrontixVersion.h"
#include "server/HttpServer.h"
#include "server/Routes.h"
#include "server/Settings.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "brontix-server " << BRONTIX_VERSION << "\n";
    return 0;
  }
  std::string error;
  auto settings = Settings::Load(std::vector<std::string>(argv + 1, argv + argc), &std::getenv, &error);
  if (!settings) {
    std::cerr << "brontix-server: " << error << "\n" << Settings::Usage();
    return 2;
  }
  if (settings->help) {
    std::cout << Settings::Usage();
    return 0;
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
    auto store = StoreFactory::Open(*settings);
    const WordFilter filter = WordFilter::Builtin();
    Routes routes(*store, *settings, filter);
    auto classStore = StoreFactory::OpenClasses(*settings, *store);
    NoLearning learning;
    TeacherPortal portal(*classStore, *store, learning, filter, [] {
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

    HttpServer::Options options;
    options.readThreads = settings->threads;
    // Twice as many writers: each batch of grouped saves can only be as large as their number.
    options.writeThreads = settings->threads * 2;
    options.maxBody = Routes::kMaxBody;
    HttpServer server(options);
    routes.Install(server);

    const int port = server.Listen(settings->bind, settings->port);
    if (port == 0) {
      std::cerr << "brontix-server: cannot listen on " << settings->bind << ":" << settings->port << "\n";
      return 1;
    }

    std::thread waiter([&] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      server.Stop();
    });
    // The key is never printed; only where it came from. Nor is a database password.
    std::cout << "brontix-server listening on " << settings->bind << ":" << port << " database "
              << StoreFactory::Describe(settings->db) << " (api key from " << settings->apiKeySource << ")"
              << std::endl;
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
