// brontix-server: the game's backend on one SQLite file.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "BrontixVersion.h"
#include "server/FactLearning.h"
#include "server/Routes.h"
#include "server/Settings.h"
#include "server/SqliteClassStore.h"
#include "server/SqliteStore.h"
#include "server/TeacherPortal.h"
#include "server/WordFilter.h"

using namespace brontix::server;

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

  // Blocked before any thread starts, so every thread inherits the mask and the
  // signals reach only the waiter below, which stops the server in order.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    SqliteStore store(settings->db);
    const WordFilter filter = WordFilter::Builtin();
    Routes routes(store, *settings, filter);
    SqliteClassStore classStore(settings->db);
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

    httplib::Server server;
    const int threads = settings->threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Idle keep-alive connections hold a worker; let them go soon.
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(100);
    // Replies are small; without this each one waits on the peer's delayed ACK.
    server.set_tcp_nodelay(true);
    routes.Install(server);

    // The library listens with a backlog of 5 and lets a second process share
    // the port. A class of children saving at once overflows 5 (their connects
    // then wait out SYN retries), and two servers on one port would split the
    // players between two databases. So: plain SO_REUSEADDR, and a real backlog.
    int listenSocket = -1;
    server.set_socket_options([&listenSocket](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listenSocket = sock;
    });

    int port = settings->port;
    const bool bound = port == 0 ? (port = server.bind_to_any_port(settings->bind)) > 0
                                 : server.bind_to_port(settings->bind, port);
    if (!bound) {
      std::cerr << "brontix-server: cannot listen on " << settings->bind << ":" << settings->port << "\n";
      return 1;
    }
    if (listenSocket >= 0) listen(listenSocket, 1024);  // a second listen() only resizes the queue

    std::atomic<bool> finished{false};
    std::thread waiter([&] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      // A stop asked for before the accept loop has begun does nothing: keep asking until
      // the loop has ended, or a signal right after start-up leaves the server running.
      while (!finished) {
        server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    // The key is never printed; only where it came from.
    std::cout << "brontix-server listening on " << settings->bind << ":" << port << " database " << settings->db
              << " (api key from " << settings->apiKeySource << ")" << std::endl;
    server.listen_after_bind();
    finished = true;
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
