#pragma once
// The command line of the `brontix` program. Server settings (--server, --api-key,
// --geo-host) are only carried here and handed to the game state once it exists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brontix {

struct LaunchOptions {
  std::optional<std::string> server;
  std::optional<std::string> apiKey;
  std::optional<std::string> geoHost;
  std::optional<std::string> caFile;
  std::optional<std::string> requestTimeout;
  std::optional<std::string> settingsFile;
  std::optional<std::string> language;
  std::optional<std::string> deviceId;
  std::optional<uint32_t> seed;
  bool offline = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool headless = false;
  bool realtime = false;
  std::string script;
  std::string screenshotDir;
  std::string assets;
  bool help = false;

  // Reads the arguments (without the program name); "--flag value" and "--flag=value" both
  // work. Bad input: nothing, and *error says why.
  static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args,
                                            std::string* error);
  // The whole --help, with the game's own settings lines.
  static std::string Usage(const std::string& settings);
};

}  // namespace brontix
