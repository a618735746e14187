/*
 * Runs a private PostgreSQL for the tests. The constructor finds the newest installed version,
 * creates a cluster in a temporary folder and starts it on a free loopback port; the destructor
 * stops it and removes the folder. Shared() keeps one cluster for the whole process, and
 * NewDatabase() gives each caller a database of its own in it, returned as a connection address.
 */
#include "tests/server/PgCluster.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/PgConnection.h"
#include "tests/server/RawConnection.h"

namespace brontix::test {
namespace {

namespace fs = std::filesystem;

std::string NewestBinDir() {
  std::string best;
  std::error_code ec;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception.
  // Versions compare as numbers, since as text "9" would beat "16".
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string bin = (e.path() / "bin").string();
    if (fs::exists(bin + "/initdb") && (best.empty() || std::stoi(e.path().filename()) > std::stoi(fs::path(best).parent_path().filename()))) best = bin;
  }
  if (best.empty()) throw std::runtime_error("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
  return best;
}

// Runs a command line, failing with what it printed.
void Run(const std::string& command) {
  std::string output;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  if (pclose(p) != 0) throw std::runtime_error(command + " failed:\n" + output);
}

}  // namespace

bool OnPostgres() {
  const char* s = std::getenv("BRONTIX_TEST_STORE");
  return s && std::string(s) == "postgresql";
}

PgCluster::PgCluster() : bin_(NewestBinDir()) {
  std::string tmpl = (fs::temp_directory_path() / "brontix-pg-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl then holds the real path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  dir_ = tmpl;
  // initdb refuses to run as root, so the folder is given to postgres and each command runs as
  // that user.
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw) throw std::runtime_error("running as root needs the postgres user of Debian's postgresql package");
    if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("cannot hand " + dir_ + " to postgres");
    runAs_ = "runuser -u postgres -- ";
  }
  port_ = FreeLoopbackPort();
  Run(runAs_ + bin_ + "/initdb -D " + dir_ + "/data -A trust -U postgres -E UTF8 --locale=C --no-sync");
  // Durability across a crash of the machine is not what these tests are about.
  Run(runAs_ + bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/log -w -o \"-p " + std::to_string(port_) +
      " -k " + dir_ + " -c listen_addresses=127.0.0.1 -c max_connections=400 -c fsync=off\" start");
}

PgCluster::~PgCluster() {
  // A destructor must not throw, and the folder has to go even if stopping fails.
  try {
    Run(runAs_ + bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop");
  } catch (...) {
  }
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string PgCluster::Address(const std::string& database) const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PgCluster::NewDatabase() {
  const std::string name = "brontix_test_" + std::to_string(++databases_);
  server::PgConnection c(Address("postgres"));
  c.Exec("CREATE DATABASE " + name);  // a name made here, never from input
  return Address(name);
}

PgCluster& PgCluster::Shared() {
  // Built on the first call, so runs that never ask for it start no cluster.
  static PgCluster cluster;
  return cluster;
}

}  // namespace brontix::test
