/*
 * Runs the real server on a database file of its own and talks to it over HTTP, with shortcuts for
 * making a player, running an operator command and reading a public id. The requests go through
 * Post, which blocks until the reply is in or ten seconds are up.
 */
#include "tests/profiles/LocalServer.h"

#include <cstdio>

#include <chrono>
#include <thread>

#include "core/RecordReader.h"
#include "platform/http/CurlHttpClient.h"

namespace brontix {

// dir_ must be declared ahead of server_, which takes its database path from it while being built.
LocalServer::LocalServer()
    : server_(std::make_unique<test::ServerProcess>(test::ServerProcess::Options{dir_.File("test.db"), {}, {}})),
      http_(std::make_unique<CurlHttpClient>()) {}

LocalServer::~LocalServer() {
  // An open keep-alive connection would hold the server's stop back.
  http_.reset();
  server_.reset();
}

std::string LocalServer::Post(const std::string& path, Form fields) {
  Form form;
  form.Add("apikey", "BRONTIXDEV");
  for (auto& f : fields.fields) form.fields.push_back(f);
  auto t = http_->Post(base() + path, form);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!t->done && std::chrono::steady_clock::now() < give_up) {
    http_->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return t->body;
}

// The ending is RAPTOR whatever dinotype is: KIM is sent as KIMRAPTOR, with plain KIM in the test
// field.
std::string LocalServer::NewPlayer(const std::string& device, const std::string& typed, int dinotype) {
  Form f;
  f.Add("uuid", device)
      .Add("name", typed + "RAPTOR")
      .Add("age", "1")
      .Add("dinotype", std::to_string(dinotype))
      .Add("dinocolor", "33AA55")
      .Add("countrycode", "GB")
      .Add("country", "United Kingdom")
      .Add("test", typed);
  return Post("/new", f);
}

std::string LocalServer::Operator(const std::string& args) const {
  const std::string cmd = std::string(BRONTIX_SERVER_BIN) + " --db " + database() + " " + args + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string LocalServer::PublicId(const std::string& code) {
  Form f;
  f.Add("id", code);
  const auto p = ReadRecord<Profile>(Post("/user", f));
  // Empty both when no profile could be read and when the profile has no public id.
  return p ? p->publicid.value_or("") : "";
}

}  // namespace brontix
