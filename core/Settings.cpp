/*
 * Gathers the game's settings from a file, the environment and the command line, checks them and
 * passes them to the game. Load applies the three sources in that order through Set, so a later
 * one overwrites an earlier: a --server flag beats BRONTIX_SERVER_URL, which beats the file. A bad
 * line in the file only adds a warning, while a bad variable or flag makes Load fail with a
 * message. ApplyTo then copies the result into the game manager, and has to run before requests
 * are sent, as they read the server's URL from there.
 */
#include "core/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "core/Outbox.h"
#include "core/GameManager.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Trim.h"

namespace brontix {

namespace {

// A line from a file may hold any bytes: only plain characters reach the terminal, and not
// too many of them.
std::string Visible(const std::string& s) {
  constexpr size_t kMax = 200;
  std::string out;
  for (unsigned char c : s) {
    if (out.size() >= kMax) return out + "...";
    out += (c < ' ' || c >= 127) ? '?' : static_cast<char>(c);
  }
  return out;
}

// The bytes are read as unsigned char, since as negative values those above 127 would fall under '
// ' and UTF-8 text would be refused.
bool Printable(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ' || c == 127) return false;
  return true;
}

// A host name or address with an optional port: it is put into a URL, so nothing that could
// start a path, a query or a second host is let through.
bool HostChars(const std::string& s) {
  for (unsigned char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// Checks one value and stores it under its name; from says where it came from and opens the
// message. On failure the setting keeps its former value. Each "return *error = ..., false"
// assigns the message first and then returns false, so error must not be null; Load points it at a
// local string when its caller gives none.
bool Set(Settings& s, const std::string& name, std::string value, const std::string& from, std::string* error) {
  if (name == "server") {
    while (!value.empty() && value.back() == '/') value.pop_back();
    std::string rest;
    if (value.rfind("http://", 0) == 0) rest = value.substr(7);
    else if (value.rfind("https://", 0) == 0) rest = value.substr(8);
    else return *error = from + ": the server must be an http:// or https:// address", false;
    if (rest.empty() || !Printable(value) || rest.find_first_of("?#") != std::string::npos)
      return *error = from + ": '" + value + "' is not a server address", false;
    s.serverUrl = value;
  } else if (name == "api-key") {
    if (value.empty() || !Printable(value))
      return *error = from + ": the API key must be non-empty, without spaces", false;
    s.apiKey = value;
  } else if (name == "ca-file") {
    if (value.empty() || !std::ifstream(value)) return *error = from + ": cannot read the certificate file '" + value + "'", false;
    s.caFile = value;
  } else if (name == "geo-host") {
    if (value.empty() || !HostChars(value))
      return *error = from + ": the geolocation host must be a host name with an optional port", false;
    s.geoHost = value;
  } else if (name == "request-timeout") {
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    // *end refuses trailing text such as "20s", and the empty string needs its own test because
    // strtod stops at its end too. The range is written as a negated "inside" test so that NaN,
    // which fails every comparison, is refused as well.
    if (value.empty() || *end || !(seconds >= 1 && seconds <= 600))
      return *error = from + ": the request timeout must be a number of seconds from 1 to 600", false;
    s.requestTimeoutSeconds = seconds;
  } else if (name == "language") {
    // Whether a catalogue exists is the front end's to say; here only the shape of a code.
    const bool code = value.size() >= 2 && value.size() <= 8 &&
                      std::all_of(value.begin(), value.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }) &&
                      value.front() != '_';
    // "en_GB" passes, while "en-GB" fails on its hyphen and "e" on its length.
    if (!code) return *error = from + ": '" + value + "' is not a language code (such as en, cy or fr)", false;
    s.language = value;
  } else {
    return *error = from + ": unknown setting '" + name + "'", false;
  }
  return true;
}

bool ReadFile(Settings& s, const std::string& path, bool mustExist, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (mustExist) *error = "cannot read the settings file " + path;
    // A missing file is an error only when it was named by a flag or variable; the default one may
    // be absent.
    return !mustExist;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first "=" divides the line, so a value may contain more of them.
    const auto eq = line.find('=');
    const std::string where = path + ":" + std::to_string(number);
    std::string why;
    if (eq == std::string::npos) why = where + ": expected name = value";
    else if (Set(s, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), where, &why)) continue;
    // The message can quote the line's own text, so it goes through Visible before it is kept for
    // showing.
    s.warnings.push_back(Visible(why) + " (line skipped)");
  }
  return true;
}

// An empty variable counts as unset, and so does every variable when getEnv itself is empty.
const char* Env(const GetEnv& getEnv, const char* name) {
  const char* v = getEnv ? getEnv(name) : nullptr;
  return v && *v ? v : nullptr;
}

}  // namespace

std::string Settings::ConfigDir(const GetEnv& getEnv) {
  if (const char* xdg = Env(getEnv, "XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/brontix";
  if (const char* home = Env(getEnv, "HOME"); home && home[0] == '/') return std::string(home) + "/.config/brontix";
  // Without an absolute path from either variable there is no config folder, and Load then looks
  // for no default file.
  return "";
}

std::optional<Settings> Settings::Load(const std::vector<std::string>& args, const GetEnv& getEnv,
                                       std::string* error, std::vector<std::string>* rest) {
  std::string ignored;
  if (!error) error = &ignored;
  // Flags are only collected in the first loop: --settings may stand anywhere among them, and its
  // file has to be read before they are applied over it. A flag given twice is set twice, so the
  // last one wins.
  std::vector<std::pair<std::string, std::string>> flags;
  std::string file;
  bool namedFile = false;
  if (const char* f = Env(getEnv, "BRONTIX_SETTINGS")) file = f, namedFile = true;

  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool hasValue = false;
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasValue = true;
    }
    const bool ours = a == "--server" || a == "--api-key" || a == "--geo-host" || a == "--ca-file" ||
                      a == "--request-timeout" || a == "--language" || a == "--settings";
    if (!ours) {
      // With rest given, a foreign argument is handed on whole, "=value" included; without it, it
      // is an error.
      if (!rest) return *error = "unexpected argument '" + args[i] + "'", std::nullopt;
      rest->push_back(args[i]);
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) return *error = a + " needs a value", std::nullopt;
      // The next argument is taken as the value whatever it looks like, and the extra ++i keeps
      // the loop from reading it as a flag.
      value = args[++i];
    }
    if (a == "--settings") file = value, namedFile = true;
    else flags.emplace_back(a.substr(2), value);
  }

  Settings s;
  s.geoHost.clear();
  s.configDir = ConfigDir(getEnv);
  // Runs after the arguments are read, so that a file named there or in BRONTIX_SETTINGS replaces
  // the default.
  if (!namedFile && !s.configDir.empty()) file = s.configDir + "/settings.ini";
  if (!file.empty() && !ReadFile(s, file, namedFile, error)) return std::nullopt;
  const std::pair<const char*, const char*> env[] = {
      {"BRONTIX_SERVER_URL", "server"}, {"BRONTIX_API_KEY", "api-key"}, {"BRONTIX_GEO_HOST", "geo-host"},
      {"BRONTIX_CA_FILE", "ca-file"}, {"BRONTIX_REQUEST_TIMEOUT", "request-timeout"},
      {"BRONTIX_LANGUAGE", "language"}};
  for (const auto& [var, name] : env)
    if (const char* v = Env(getEnv, var))
      if (!Set(s, name, v, var, error)) return std::nullopt;
  for (const auto& [name, value] : flags)
    if (!Set(s, name, value, "--" + name, error)) return std::nullopt;
  // A school's server answers the look-up too, so by default it goes where the games go.
  if (s.geoHost.empty()) s.geoHost = s.serverUrl.rfind("http://", 0) == 0 ? s.serverUrl.substr(7) : s.serverUrl;
  return s;
}

void Settings::ApplyTo(GameManager& gm, Log& log) const {
  // The key is registered with the log before the line below is written, and also in its
  // URL-encoded spelling when that differs, since a plain match would miss it.
  log.AddSecret(apiKey);
  if (const std::string encoded = UrlEncode(apiKey); encoded != apiKey) log.AddSecret(encoded);
  // These are set before the outbox is fetched, because what it sends needs the server's URL. The
  // certificate file, the request timeout and the language are not passed on here.
  gm.ServerURL = serverUrl;
  gm.apiKey = apiKey;
  gm.GeoHost = geoHost;
  gm.ConfigDir = configDir;
  gm.ReducedMotionAsked = reducedMotion;
  // What a past run could not send goes out now.
  Outbox::Of(gm.engine());
  log.Write("Server: " + serverUrl + ", geolocation host: " + geoHost);
}

std::string Settings::Usage() {
  return "  --server URL        the game's server (default http://127.0.0.1:1337; env BRONTIX_SERVER_URL)\n"
         "  --api-key KEY       the server's API key (env BRONTIX_API_KEY)\n"
         "  --geo-host HOST     the country look-up's host[:port] (default: the server's; env BRONTIX_GEO_HOST)\n"
         "  --ca-file FILE      certificate authorities to trust for an https:// server (env BRONTIX_CA_FILE)\n"
         "  --request-timeout S the longest a request may take, in seconds (default 20;\n"
         "                      env BRONTIX_REQUEST_TIMEOUT)\n"
         "  --language CODE     the language of the game's texts, such as cy or fr (env BRONTIX_LANGUAGE;\n"
         "                      default: the one chosen in the settings, else the system's, else en)\n"
         "  --settings FILE     a settings file of 'name = value' lines (env BRONTIX_SETTINGS;\n"
         "                      default $XDG_CONFIG_HOME/brontix/settings.ini or ~/.config/brontix/settings.ini)\n";
}

bool Settings::IsLoopbackUrl(const std::string& url) {
  size_t start = url.find("://");
  // Without a scheme the host starts at the first character.
  start = start == std::string::npos ? 0 : start + 3;
  std::string host = url.substr(start, url.find_first_of("/", start) - start);
  if (host.rfind("[::1]", 0) == 0) return true;
  host = host.substr(0, host.find(':'));
  return host == "localhost" || host.rfind("127.", 0) == 0;
}

}  // namespace brontix
