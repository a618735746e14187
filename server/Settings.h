#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brontix::server {

// Everything the server can be told at start. Command-line flags win over the
// environment, which wins over a settings file, which wins over the defaults.
struct Settings {
  // The development key the game uses by default; a real deployment sets its own.
  static constexpr const char* kDefaultApiKey = "BRONTIXDEV";

  std::string bind = "127.0.0.1";
  int port = 1337;  // 0 picks a free port; the chosen one is printed
  std::string db = "brontix.db";  // a file for SQLite, or a postgresql:// address
  std::string apiKey = kDefaultApiKey;
  std::string apiKeySource = "default";  // for the start-up line; never the key itself
  std::string countryCode = "GB";        // answered by the geolocation stand-in
  std::string country = "United Kingdom";
  int threads = 32;
  std::string webRoot;  // the web version's folder, served at "/"; empty serves no files
  bool groupCommit = true;
  // Addresses of the reverse proxies in front (nginx): from them, X-Real-IP names the client.
  std::vector<std::string> trustedProxies;  // SQLite: saves that arrive together share one sync
  int guessLimit = 20;    // failed secret-code look-ups per address a minute; 0 = no limit
  int guessLimitTotal = 600;  // the same from all addresses together; 0 = no limit
  int maxConnectionsPerAddress = 64;  // open connections from one client address (an IPv6 /64)
  std::vector<std::string> metricsAllow;  // address ranges besides loopback that may read /metrics
  int retentionDays = 0;  // players not seen for this long are deleted; 0 = kept for ever
  std::string tlsCert;    // both set: HTTPS
  std::string tlsKey;
  std::string exportPlayer;  // print all held about this secret code, then exit
  std::string deletePlayer;  // delete this secret code, then exit
  bool help = false;
  std::string settingsFile;  // the file read, if any
  bool checkConfig = false;  // say what the settings would do, then exit
  std::string backup;        // copy the SQLite database to this file, then exit
  // class: a player sees only classmates on the boards, level tabs, news and profiles.
  enum class Social { Open, Class };
  Social social = Social::Open;
  // One-off commands about reports, instead of serving.
  bool listReports = false;
  std::string hideLevel;     // a level id
  std::string renamePlayer;  // a public id
  // One-off commands on the database instead of serving: a teacher account made or removed.
  std::string addTeacher;     // e-mail
  std::string teacherSchool;  // with addTeacher
  std::string removeTeacher;  // e-mail

  // Reads flags, then BRONTIX_API_KEY / BRONTIX_DB / BRONTIX_SOCIAL / BRONTIX_SERVER_SETTINGS through getEnv,
  // then the settings file. Returns nothing and sets *error on bad input.
  static std::optional<Settings> Load(const std::vector<std::string>& args,
                                      const std::function<const char*(const char*)>& getEnv,
                                      std::string* error);

  static std::string Usage();
};

}  // namespace brontix::server
