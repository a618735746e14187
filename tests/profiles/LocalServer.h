#pragma once
// A real brontix-server on a free loopback port with a database in a temporary folder, stopped
// and removed on scope exit; and a few blocking calls to it for checking what it holds.
#include <memory>
#include <string>

#include "platform/Http.h"
#include "tests/server/ServerProcess.h"

namespace brontix {

class CurlHttpClient;

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool started() const { return server_->Started(); }
  std::string base() const { return "http://" + host(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(server_->Port()); }
  int port() const { return server_->Port(); }
  // The server's database file, for its one-off commands.
  std::string database() const { return dir_.File("test.db"); }

  // Posts a form (the development key first) and waits for the reply text.
  std::string Post(const std::string& path, Form fields);
  // Makes a player bound to the device; returns its secret code.
  std::string NewPlayer(const std::string& device, const std::string& typed, int dinotype = 0);
  // Runs one of the server's operator commands on this database ("--reports"); what it printed.
  std::string Operator(const std::string& args) const;
  // The public id (friend code) of the player with this secret code; empty when unknown.
  std::string PublicId(const std::string& code);

 private:
  test::TempDir dir_;
  std::unique_ptr<test::ServerProcess> server_;
  std::unique_ptr<CurlHttpClient> http_;
};

}  // namespace brontix
