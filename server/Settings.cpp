#include "server/Settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

#include "platform/Trim.h"
#include "server/Cidr.h"

namespace brontix::server {
namespace {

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
  if (key == "bind") {
    s.bind = value;
  } else if (key == "port") {
    if (!ParseInt(value, 0, 65535, &s.port)) return *error = "port must be 0..65535", false;
  } else if (key == "db") {
    s.db = value;
  } else if (key == "api-key") {
    s.apiKey = value;
    s.apiKeySource = source;
  } else if (key == "country-code") {
    s.countryCode = value;
  } else if (key == "country") {
    s.country = value;
  } else if (key == "trusted-proxy") {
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

bool ReadFile(const std::string& path, std::map<std::string, std::string>* out, std::string* error) {
  std::ifstream in(path);
  if (!in) return *error = "cannot read settings file " + path, false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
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
  std::string ignored;
  if (!error) error = &ignored;
  std::vector<std::pair<std::string, std::string>> flags;
  std::string file;
  if (const char* f = getEnv("BRONTIX_SERVER_SETTINGS"); f && *f) file = f;
  bool help = false, reports = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      continue;
    }
    if (a == "--reports") {
      reports = true;
      continue;
    }
    if (a.rfind("--", 0) != 0 || i + 1 >= args.size()) {
      *error = "unexpected argument '" + a + "'";
      return std::nullopt;
    }
    if (a == "--settings") {
      file = args[++i];
    } else {
      flags.emplace_back(a.substr(2), args[++i]);
    }
  }

  Settings s;
  s.help = help;
  s.listReports = reports;
  if (!file.empty()) {
    std::map<std::string, std::string> values;
    if (!ReadFile(file, &values, error)) return std::nullopt;
    for (const auto& [k, v] : values)
      if (!Apply(s, k, v, "settings file", error)) return std::nullopt;
  }
  if (const char* key = getEnv("BRONTIX_API_KEY"); key && *key) {
    s.apiKey = key;
    s.apiKeySource = "BRONTIX_API_KEY";
  }
  if (const char* db = getEnv("BRONTIX_DB"); db && *db) s.db = db;
  if (const char* social = getEnv("BRONTIX_SOCIAL"); social && *social)
    if (!Apply(s, "social", social, "BRONTIX_SOCIAL", error)) return std::nullopt;
  for (const auto& [k, v] : flags)
    if (!Apply(s, k, v, "--api-key", error)) return std::nullopt;
  if (s.tlsCert.empty() != s.tlsKey.empty()) {
    *error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  if (!s.addTeacher.empty() && s.teacherSchool.empty()) {
    *error = "--add-teacher needs --school \"NAME\"";
    return std::nullopt;
  }
  if (s.apiKey.empty()) {
    *error = "the API key must not be empty";
    return std::nullopt;
  }
  return s;
}

std::string Settings::Usage() {
  return "usage: brontix-server [--bind ADDR] [--port N] [--db FILE|postgresql://...] [--api-key KEY]\n"
         "                      [--settings FILE] [--country-code CC] [--country NAME] [--threads N]\n"
         "                      [--group-commit on|off] [--trusted-proxy ADDR[,ADDR...]]\n"
         "                      [--web-root DIR]\n"
         "The database may also come from BRONTIX_DB: a file path keeps SQLite, a\n"
         "postgresql:// address uses PostgreSQL.\n"
         "                      [--guess-limit N] [--retention-days N] [--tls-cert FILE --tls-key FILE]\n"
         "                      [--guess-limit-total N] [--max-connections-per-address N]\n"
         "                      [--metrics-allow CIDR[,CIDR...]]\n"
         "       brontix-server --db FILE --export-player CODE | --delete-player CODE\n"
         "       brontix-server --db FILE --add-teacher EMAIL --school NAME   (prints a one-time password)\n"
         "       brontix-server --db FILE --remove-teacher EMAIL\n"
         "       brontix-server --db FILE --reports | --hide-level ID | --rename-player PUBLICID\n"
         "       [--social open|class]  class: players see only their classmates (also BRONTIX_SOCIAL)\n"
         "       brontix-server --version\n"
         "The key may also come from BRONTIX_API_KEY; the settings file (also named by\n"
         "BRONTIX_SERVER_SETTINGS) holds 'name = value' lines with the flag names.\n";
}

}  // namespace brontix::server
