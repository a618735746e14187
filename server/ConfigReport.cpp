// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ConfigReport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/StoreFactory.h"

namespace brontix::server {
namespace {

// Tries the open itself, so a missing file and one this user may not read both give false.
bool Readable(const std::string& path) { return std::ifstream(path).good(); }

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

}  // namespace

// Writes the settings in a fixed order while gathering faults in problems, which is printed last
// and decides the result. It only looks: no database is opened and no port is bound.
bool ConfigReport::Print(const Settings& s, std::ostream& out) {
  std::vector<std::string> problems;
  namespace fs = std::filesystem;
  // Passed to the filesystem calls so that a failing one reports through it instead of throwing;
  // its value is not looked at, only their results.
  std::error_code ec;
  out << "settings file: " << (s.settingsFile.empty() ? "none (defaults, environment and options)" : s.settingsFile)
      << "\n";

  if (StoreFactory::IsPostgres(s.db)) {
    out << "database: PostgreSQL at " << StoreFactory::Describe(s.db) << " (not contacted by this check)\n";
  } else {
    // Made absolute so that a bare file name still has a parent folder to check.
    const fs::path db = fs::absolute(s.db, ec);
    const fs::path dir = db.parent_path();
    if (fs::exists(db, ec)) {
      out << "database: SQLite file " << db.string() << "\n";
      // access() asks for the real user id of the running process, so the answer fits a server
      // started by the same user.
      if (access(db.c_str(), R_OK | W_OK) != 0) problems.push_back("this user cannot write " + db.string());
    } else {
      out << "database: SQLite file " << db.string() << " (made at the first start)\n";
      // A missing folder is reported once; the write test would fail on it as well, hence the
      // else.
      if (!fs::is_directory(dir, ec)) problems.push_back("the folder " + dir.string() + " does not exist");
      else if (access(dir.c_str(), W_OK) != 0) problems.push_back("this user cannot write in " + dir.string());
    }
  }

  const bool local = s.bind == "127.0.0.1" || s.bind == "::1" || s.bind == "localhost";
  out << "listens on: " << s.bind << ":" << (s.port == 0 ? std::string("a free port") : std::to_string(s.port))
      << (local ? " (this machine only)" : s.bind == "0.0.0.0" ? " (every network interface)" : "") << "\n";

  // The certificate path alone decides here whether TLS is on; an empty key path then fails
  // Readable and becomes a problem.
  if (s.tlsCert.empty()) {
    out << "TLS: off, plain HTTP\n";
  } else {
    out << "TLS: HTTPS with certificate " << s.tlsCert << " and key " << s.tlsKey << "\n";
    if (!Readable(s.tlsCert)) problems.push_back("cannot read the certificate " + s.tlsCert);
    if (!Readable(s.tlsKey)) problems.push_back("cannot read the key " + s.tlsKey);
  }

  // Names where the key came from, not the key itself; only the built-in default is pointed out.
  out << "api key: from " << s.apiKeySource
      << (s.apiKey == Settings::kDefaultApiKey ? " (the development key every game knows)" : "") << "\n";
  out << "social: "
      << (s.social == Settings::Social::Class ? "class (players see only their classmates)"
                                              : "open (every player sees every player)")
      << "\n";
  out << "web root: " << (s.webRoot.empty() ? "none" : s.webRoot) << "\n";
  if (!s.webRoot.empty() && !fs::is_directory(s.webRoot, ec)) problems.push_back(s.webRoot + " is not a folder");
  out << "retention: "
      << (s.retentionDays > 0 ? "players not seen for " + std::to_string(s.retentionDays) + " days are deleted"
                              : std::string("players are kept until deleted"))
      << "\n";
  out << "guess limit: "
      << (s.guessLimit > 0 ? std::to_string(s.guessLimit) + " wrong secret codes a minute per address"
                           : std::string("none"))
      << "\n";
  out << "wrong codes from all addresses: "
      << (s.guessLimitTotal > 0 ? std::to_string(s.guessLimitTotal) + " a minute" : std::string("no limit")) << "\n";
  out << "connections per address: " << s.maxConnectionsPerAddress << "\n";
  out << "metrics (GET /metrics): loopback" << (s.metricsAllow.empty() ? "" : ", " + Join(s.metricsAllow)) << "\n";
  out << "trusted proxies: " << (s.trustedProxies.empty() ? "none" : Join(s.trustedProxies)) << "\n";
  out << "threads: " << s.threads << ", group commit " << (s.groupCommit ? "on" : "off") << "\n";

  for (const auto& p : problems) out << "problem: " << p << "\n";
  out << (problems.empty() ? "The server would start with these settings.\n"
                           : "Fix the problems above before starting the server.\n");
  return problems.empty();
}

}  // namespace brontix::server
