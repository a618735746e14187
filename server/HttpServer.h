#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/HttpRequest.h"

namespace brontix::server {

// The server's HTTP layer: a few event-loop threads own every connection, so an
// idle or slow client costs a socket and a buffer, never a thread. Whole requests
// go to worker threads; reads and writes have workers of their own, so a stuck
// database lock never keeps a read waiting. Requests on one connection are
// answered in the order they came.
class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  // Slow: password checks, on a few threads of their own so that a crowd of them holds up no save.
  enum class Work { Read, Write, Slow };

  struct Options {
    int ioThreads = 2;
    int readThreads = 16;
    int writeThreads = 32;
    int slowThreads = 4;
    std::size_t maxBody = 8192;
    std::size_t maxHeader = 8192;
    // A request's header (idle time included) and then its body must each arrive within this.
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
    std::size_t maxConnections = 16000;
    // Open connections from one client address (an IPv6 /64 counts as one); trusted proxies have no cap.
    std::size_t maxConnectionsPerAddress = 64;
    // Peers whose X-Real-IP header is taken as the client's address (a reverse proxy), and
    // whose X-Forwarded-Proto says whether the client came over TLS.
    std::vector<std::string> trustedProxies;
    // Each answered request: its route (the path a handler was installed for), status, seconds taken.
    std::function<void(const std::string& route, int status, double seconds)> observe;
  };

  explicit HttpServer(Options options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void Post(const std::string& path, Work work, Handler handler);
  void Get(const std::string& path, Work work, Handler handler);
  // Every path that is prefix itself or starts with prefix + "/".
  void Prefix(const std::string& method, const std::string& prefix, Work work, Handler handler);
  // Answers GET requests no route took (static files); a 404 without it.
  void SetFallbackGet(Handler handler);

  // Every connection speaks TLS with this PEM certificate chain and key; false when they do not load.
  bool UseTls(const std::string& certFile, const std::string& keyFile);
  // Binds and listens; port 0 picks a free one. Returns the port, or 0 when it cannot.
  int Listen(const std::string& address, int port);
  // Serves until Stop; a Stop that came first makes it return at once.
  void Run();
  // Safe from any thread.
  void Stop();

  // Defined in the source only; public so its connections can name it.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brontix::server
