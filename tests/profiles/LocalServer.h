#pragma once
// A real brontix-server on a free loopback port with a database in a temporary folder, stopped
// and removed on scope exit; and a few blocking calls to it for checking what it holds.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/Http.h"

namespace brontix {

class CurlHttpClient;

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool started() const { return port_ > 0; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  // Posts a form (the development key first) and waits for the reply text.
  std::string Post(const std::string& path, Form fields);
  // Makes a player bound to the device; returns its secret code.
  std::string NewPlayer(const std::string& device, const std::string& typed, int dinotype = 0);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string dir_;
  std::unique_ptr<CurlHttpClient> http_;
};

}  // namespace brontix
