/*
 * Turns the command line, some environment variables and an optional settings file into one
 * Settings value, or an error text. Load first walks the arguments and merely collects them,
 * because the file they may name has to be applied before them. It then lays the sources over the
 * defaults from weakest to strongest: file, environment, flags. File entries, flags and the social
 * variable go through Apply, which finds the field for a name and checks the value where it has a
 * rule for it. Conditions that span two settings are tested last, on the merged result.
 */
#include "server/Settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

#include "platform/Trim.h"
#include "server/Cidr.h"

namespace brontix::server {
namespace {

// The whole text must be one number in range: "80x", " 80", "+80" and an empty string are refused,
// since from_chars stops at the first character it cannot use and skips no spaces. Overflow comes
// back through ec. *out is written only on success, so a refused value leaves the setting as it
// was.
bool ParseInt(const std::string& text, int lo, int hi, int* out) {
  int v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "a, b,c" as its items.
std::vector<std::string> List(const std::string& value) {
  std::vector<std::string> out;
  // For "a, b,c" the commas are found at 1 and 4, then none, which min turns into the length 6; at
  // moves to 2, 5 and 7, where the loop ends. Two commas side by side add no item.
  for (size_t at = 0; at <= value.size();) {
    const size_t comma = std::min(value.find(',', at), value.size());
    if (comma > at) out.push_back(Trim(value.substr(at, comma - at)));
    at = comma + 1;
  }
  return out;
}

// One setting by its file/flag name; false for an unknown name or a bad value.
bool Apply(Settings& s, const std::string& key, const std::string& value, const std::string& source,
           std::string* error) {
  // Single values are overwritten, so the source applied last wins. Bad values use the comma
  // operator to store the message and return false in one statement; error must not be null here,
  // which Load makes sure of.
  if (key == "bind") {
    s.bind = value;
  } else if (key == "port") {
    if (!ParseInt(value, 0, 65535, &s.port)) return *error = "port must be 0..65535", false;
  } else if (key == "db") {
    s.db = value;
  } else if (key == "api-key") {
    s.apiKey = value;
    // Remembers where the key came from, so that the source can be named without printing the key.
    // The other branches ignore source.
    s.apiKeySource = source;
  } else if (key == "country-code") {
    s.countryCode = value;
  } else if (key == "country") {
    s.country = value;
  } else if (key == "trusted-proxy") {
    // Lists grow instead of being replaced: proxies from the settings file stay when a flag names
    // more.
    for (const auto& p : List(value)) s.trustedProxies.push_back(p);
  } else if (key == "group-commit") {
    if (value != "on" && value != "off") return *error = "group-commit must be on or off", false;
    s.groupCommit = value == "on";
  } else if (key == "add-teacher") {
    s.addTeacher = value;
  } else if (key == "school") {
    s.teacherSchool = value;
  } else if (key == "remove-teacher") {
    s.removeTeacher = value;
  } else if (key == "threads") {
    if (!ParseInt(value, 1, 1024, &s.threads)) return *error = "threads must be 1..1024", false;
  } else if (key == "web-root") {
    s.webRoot = value;
  } else if (key == "guess-limit") {
    if (!ParseInt(value, 0, 1000000, &s.guessLimit)) return *error = "guess-limit must be 0..1000000", false;
  } else if (key == "guess-limit-total") {
    if (!ParseInt(value, 0, 100000000, &s.guessLimitTotal)) return *error = "guess-limit-total must be 0..100000000", false;
  } else if (key == "max-connections-per-address") {
    if (!ParseInt(value, 1, 1000000, &s.maxConnectionsPerAddress))
      return *error = "max-connections-per-address must be 1..1000000", false;
  } else if (key == "metrics-allow") {
    for (const auto& range : List(value)) {
      // The range is parsed here just to test it; the text is what gets stored. Ranges before a
      // bad one have been added by then, but Load gives back no settings after an error.
      if (!Cidr::Parse(range)) return *error = "metrics-allow takes addresses or ranges like 10.0.0.0/8, not '" + range + "'", false;
      s.metricsAllow.push_back(range);
    }
  } else if (key == "retention-days") {
    if (!ParseInt(value, 0, 36500, &s.retentionDays)) return *error = "retention-days must be 0..36500", false;
  } else if (key == "tls-cert") {
    s.tlsCert = value;
  } else if (key == "tls-key") {
    s.tlsKey = value;
  } else if (key == "export-player") {
    s.exportPlayer = value;
  } else if (key == "delete-player") {
    s.deletePlayer = value;
  } else if (key == "backup") {
    s.backup = value;
  } else if (key == "social") {
    if (value != "open" && value != "class") return *error = "social must be open or class", false;
    s.social = value == "class" ? Settings::Social::Class : Settings::Social::Open;
  } else if (key == "hide-level") {
    s.hideLevel = value;
  } else if (key == "rename-player") {
    s.renamePlayer = value;
  } else {
    *error = "unknown setting '" + key + "'";
    return false;
  }
  return true;
}

// What a flag given last on the line was missing, in the words of its help line.
std::string ValueNeeded(const std::string& key) {
  // Names not listed get the general words: a trailing --port yields "--port needs a value", while
  // a trailing --backup yields "--backup needs the file to write the copy to".
  static const std::map<std::string, std::string> kWhat = {
      {"export-player", "a player's secret code"}, {"delete-player", "a player's secret code"},
      {"add-teacher", "the teacher's e-mail address"}, {"remove-teacher", "the teacher's e-mail address"},
      {"school", "the school's name"}, {"backup", "the file to write the copy to"},
      {"settings", "a settings file"}, {"hide-level", "a level's id"}, {"rename-player", "a player's public id"}, {"db", "a database file or postgresql:// address"}};
  const auto it = kWhat.find(key);
  return it == kWhat.end() ? "a value" : it->second;
}

bool ReadFile(const std::string& path, std::map<std::string, std::string>* out, std::string* error) {
  std::ifstream in(path);
  if (!in) return *error = "cannot read settings file " + path, false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    // A # starts a comment just at the beginning of a line: "port = 80 # web" has the value "80 #
    // web", which ParseInt refuses.
    if (line.empty() || line[0] == '#') continue;
    // Splitting at the first = lets a value contain more of them. A name given twice keeps its
    // last value, as the map entry is overwritten.
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      *error = path + ":" + std::to_string(number) + ": expected name = value";
      return false;
    }
    (*out)[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  return true;
}

}  // namespace

std::optional<Settings> Settings::Load(const std::vector<std::string>& args,
                                       const std::function<const char*(const char*)>& getEnv,
                                       std::string* error) {
  // Callers may pass a null error; the message then goes to a local string, so the code below can
  // write to it without a check.
  std::string ignored;
  if (!error) error = &ignored;
  // Flags wait here in command-line order, because the settings file must be applied before them;
  // for a repeated single-value flag the last one wins.
  std::vector<std::pair<std::string, std::string>> flags;
  std::string file;
  // The variable is read before the arguments, so --settings replaces it. Set but empty counts as
  // not set, as for the other variables.
  if (const char* f = getEnv("BRONTIX_SERVER_SETTINGS"); f && *f) file = f;
  bool help = false, checkConfig = false, reports = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Flags without a value are just noted and parsing goes on, so a bad argument after --help
    // still makes Load fail.
    if (a == "--help" || a == "-h") {
      help = true;
      continue;
    }
    if (a == "--check-config") {
      checkConfig = true;
      continue;
    }
    if (a == "--reports") {
      reports = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      *error = "unexpected argument '" + a + "'";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      *error = a + " needs " + ValueNeeded(a.substr(2));
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, so "--port --help" tries to
    // set the port to "--help" and fails in Apply.
    if (a == "--settings") {
      file = args[++i];
    } else {
      flags.emplace_back(a.substr(2), args[++i]);
    }
  }

  Settings s;
  s.help = help;
  s.checkConfig = checkConfig;
  s.settingsFile = file;
  s.listReports = reports;
  if (!file.empty()) {
    std::map<std::string, std::string> values;
    if (!ReadFile(file, &values, error)) return std::nullopt;
    // The map hands the names over in sorted order, not file order, so with several bad values the
    // first by name is reported.
    for (const auto& [k, v] : values)
      if (!Apply(s, k, v, "settings file", error)) return std::nullopt;
  }
  if (const char* key = getEnv("BRONTIX_API_KEY"); key && *key) {
    s.apiKey = key;
    s.apiKeySource = "BRONTIX_API_KEY";
  }
  if (const char* db = getEnv("BRONTIX_DB"); db && *db) s.db = db;
  // Unlike the key and the database, this one has a fixed set of values, so it goes through Apply
  // to be checked.
  if (const char* social = getEnv("BRONTIX_SOCIAL"); social && *social)
    if (!Apply(s, "social", social, "BRONTIX_SOCIAL", error)) return std::nullopt;
  // The source text is fixed because the api-key branch is the one place where Apply uses it.
  for (const auto& [k, v] : flags)
    if (!Apply(s, k, v, "--api-key", error)) return std::nullopt;
  // Checked on the merged result, so the certificate may come from the file and its key from a
  // flag.
  if (s.tlsCert.empty() != s.tlsKey.empty()) {
    *error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  if (!s.addTeacher.empty() && s.teacherSchool.empty()) {
    *error = "--add-teacher needs --school \"NAME\"";
    return std::nullopt;
  }
  // Empty variables were skipped above, so this happens when the file or a flag sets an empty key.
  if (s.apiKey.empty()) {
    *error = "the API key must not be empty";
    return std::nullopt;
  }
  return s;
}

// Defaults and ranges appear here as plain text, so changing a default in Settings means changing
// it here too; a setting added to Apply needs its own line.
std::string Settings::Usage() {
  // Read by people and by help2man, which makes the manual page from it: "Usage:" first, one
  // option a line, sections headed by a line ending in ':'.
  return "Usage: brontix-server [OPTION]...\n"
         "  or:  brontix-server --db FILE --export-player CODE | --delete-player CODE\n"
         "  or:  brontix-server --db FILE --add-teacher EMAIL --school NAME\n"
         "  or:  brontix-server --db FILE --remove-teacher EMAIL\n"
         "  or:  brontix-server --db FILE --reports | --hide-level ID | --rename-player PUBLICID\n"
         "  or:  brontix-server --db FILE --backup COPY\n"
         "  or:  brontix-server --check-config [--settings FILE]\n"
         "The Brontix game's server: players, levels, friends, statistics and the teacher and\n"
         "parent pages, on one SQLite file or a PostgreSQL database, over HTTP or HTTPS.\n"
         "\n"
         "Serving:\n"
         "  --bind ADDR            the address to listen on (default 127.0.0.1, this machine only;\n"
         "                         0.0.0.0 for every interface)\n"
         "  --port N               the port (default 1337; 0 takes a free one, printed at start)\n"
         "  --db FILE|URL          a SQLite file (default brontix.db) or a postgresql:// address\n"
         "  --api-key KEY          the key the games send (default BRONTIXDEV); not a secret\n"
         "  --settings FILE        read 'name = value' lines with these options' names\n"
         "  --threads N            worker threads (default 32)\n"
         "  --group-commit on|off  SQLite: saves that arrive together share one disk sync (on)\n"
         "  --trusted-proxy ADDR[,ADDR...]  proxies whose X-Real-IP names the client\n"
         "  --web-root DIR         serve the web version's folder at /\n"
         "  --tls-cert FILE        with --tls-key: speak HTTPS with this PEM certificate\n"
         "  --tls-key FILE         the certificate's PEM private key\n"
         "  --guess-limit N        wrong secret codes per address a minute (default 20; 0: no limit);\n"
         "                         wrong join codes and unknown device ids count too, IPv6 by its /64\n"
         "  --guess-limit-total N  wrong codes from all addresses together a minute (default 600;\n"
         "                         0: no limit)\n"
         "  --max-connections-per-address N  open connections one client address may hold\n"
         "                         (default 64; a trusted proxy has no cap)\n"
         "  --metrics-allow CIDR[,CIDR...]  besides loopback, the ranges that may read GET /metrics\n"
         "                         (Prometheus text format)\n"
         "  --retention-days N     delete players not seen for N days (default 0: keep them)\n"
         "  --country-code CC      the country the look-up answers (default GB)\n"
         "  --country NAME         its name (default United Kingdom)\n"
         "  --social open|class    class: players see only their classmates on the boards, level\n"
         "                         lists, news and profiles (default open)\n"
         "\n"
         "Commands (each runs once and exits):\n"
         "  --export-player CODE   print all that is held about the player with this secret code\n"
         "  --delete-player CODE   delete that player and all held about them\n"
         "  --add-teacher EMAIL    make a teacher account (with --school NAME); prints a one-time\n"
         "                         password\n"
         "  --school NAME          the new teacher's school\n"
         "  --remove-teacher EMAIL close a teacher's account and their classes\n"
         "  --reports              print the open reports about names and levels (never who made\n"
         "                         them), oldest first\n"
         "  --hide-level ID        hide that level from every list and close its reports\n"
         "  --rename-player PUBLICID  give that player a safe name (their dinosaur's ending alone),\n"
         "                         told at their next sign-in; closes the reports about the name\n"
         "  --backup COPY          copy the SQLite database to the file COPY while it is in use\n"
         "                         (for PostgreSQL use pg_dump)\n"
         "  --check-config         say what the settings would do (database, address, TLS, ...)\n"
         "                         without starting\n"
         "  --version              print the version\n"
         "  --help                 print this help\n"
         "\n"
         "Environment:\n"
         "  BRONTIX_DB             the database, as --db (a file path keeps SQLite)\n"
         "  BRONTIX_API_KEY        the API key, as --api-key\n"
         "  BRONTIX_SERVER_SETTINGS  a settings file, as --settings\n"
         "  BRONTIX_SOCIAL         open or class, as --social\n"
         "Options win over the environment, which wins over the settings file.\n";
}

}  // namespace brontix::server
