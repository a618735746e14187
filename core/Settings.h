#pragma once
// Where the game's server and the geolocation service are, and the API key. Command-line
// flags win over environment variables, which win over the settings file, which wins over
// the defaults (the local brontix-server).
//
//   flags:       --server URL  --api-key KEY  --geo-host HOST[:PORT]  --ca-file FILE
//                --request-timeout SECONDS  --language CODE  --settings FILE (also written --server=URL)
//   environment: BRONTIX_SERVER_URL, BRONTIX_API_KEY, BRONTIX_GEO_HOST, BRONTIX_CA_FILE,
//                BRONTIX_REQUEST_TIMEOUT, BRONTIX_LANGUAGE, BRONTIX_SETTINGS
//   file:        "name = value" lines with the flag names (server, api-key, geo-host, ca-file,
//                request-timeout, language), "#" comments; by default <config folder>/settings.ini, where
//                the config folder is $XDG_CONFIG_HOME/brontix or ~/.config/brontix. A bad line
//                is reported in `warnings` and skipped; the rest of the file still applies.
//
// The front end loads them at launch and applies them once the game state exists (after the
// first frame; no request is sent before the splash is tapped).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brontix {

class GameManager;
class Log;

using GetEnv = std::function<const char*(const char*)>;

struct Settings {
  static constexpr const char* kDefaultServer = "http://127.0.0.1:1337";
  // Must equal the local brontix-server's default key.
  static constexpr const char* kDefaultApiKey = "BRONTIXDEV";
  // The local server also answers the geolocation request; without a geo-host of their own
  // the games ask their server (host[:port] for http://, the whole base URL for https://).
  static constexpr const char* kDefaultGeoHost = "127.0.0.1:1337";

  std::string serverUrl = kDefaultServer;  // scheme and host, no trailing "/"
  std::string apiKey = kDefaultApiKey;
  std::string geoHost = kDefaultGeoHost;
  std::string caFile;                      // certificate authorities for https://; empty: the system's
  std::string configDir;                   // the user's config folder; empty when none is known
  // The longest any request may take, answer included, before it fails like any other.
  static constexpr double kDefaultRequestTimeout = 20;
  double requestTimeoutSeconds = kDefaultRequestTimeout;
  bool reducedMotion = false;              // the desktop or browser asks for less motion
  std::string language;                    // the language asked for ("cy"); empty: the device's or system's
  std::vector<std::string> warnings;       // settings-file lines that were skipped, and why

  // Reads every source. Arguments that are not settings are passed back in *rest (in order)
  // for the caller; with rest null they are an error. Bad input: nothing, and *error says why.
  static std::optional<Settings> Load(const std::vector<std::string>& args, const GetEnv& getEnv,
                                      std::string* error, std::vector<std::string>* rest = nullptr);

  // $XDG_CONFIG_HOME/brontix, else $HOME/.config/brontix, else empty (relative values ignored).
  static std::string ConfigDir(const GetEnv& getEnv);

  // Puts the settings into the game state; the key becomes a log secret first.
  void ApplyTo(GameManager& gm, Log& log) const;

  static std::string Usage();
  // Whether a base URL names this machine (localhost, 127.x.x.x or [::1]).
  static bool IsLoopbackUrl(const std::string& url);
};

}  // namespace brontix
