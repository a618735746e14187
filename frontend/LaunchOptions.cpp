/*
 * Turns the command line into a LaunchOptions and builds the help text. Parse goes through the
 * arguments once, splits each into a flag and perhaps a value, checks the flag against two sets of
 * names, and then stores the result. The first bad argument ends the parse with a message and no
 * options. Only the seed and the window size are converted and checked here; other values are kept
 * as the text given.
 */
#include "frontend/LaunchOptions.h"

#include <charconv>
#include <set>

namespace brontix {

namespace {

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1280x720x2" fails because
// "720x2" is not wholly a number. *w may already be changed when the height fails.
bool ParseSize(const std::string& text, int* w, int* h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto number = [](std::string_view s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // from_chars stops quietly at the first character it cannot use, so the end must be compared
    // too, or "720p" would pass as 720.
    return ec == std::errc() && end == s.data() + s.size() && *out >= 64 && *out <= 16384;
  };
  std::string_view all(text);
  return number(all.substr(0, x), w) && number(all.substr(x + 1), h);
}

// Accepts 0 to 4294967295. A minus sign, a larger number or trailing text such as "12a" fails.
bool ParseSeed(const std::string& text, uint32_t* out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args,
                                                  std::string* error) {
  // A name added here also needs a branch in the chain below; without one its value would be
  // accepted and then dropped.
  static const std::set<std::string> kWithValue = {
      "--server", "--api-key", "--geo-host", "--ca-file", "--request-timeout", "--settings", "--device-id",
      "--seed", "--window", "--script", "--screenshot-dir", "--assets", "--language"};
  static const std::set<std::string> kSwitches = {"--offline", "--fullscreen", "--headless",
                                                  "--realtime", "--help", "-h"};
  LaunchOptions o;
  // Callers may pass a null error when they do not want the reason.
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> value;
    // Only the first '=' splits, so "--script=a=b" gives the value "a=b".
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    if (kSwitches.count(flag)) {
      if (value) return fail(flag + " takes no value");
      if (flag == "--offline") o.offline = true;
      if (flag == "--fullscreen") o.fullscreen = true;
      if (flag == "--headless") o.headless = true;
      if (flag == "--realtime") o.realtime = true;
      // Help does not end the parse: a bad argument after it still makes the whole call fail.
      if (flag == "--help" || flag == "-h") o.help = true;
      continue;
    }
    if (!kWithValue.count(flag)) return fail("unknown argument: " + args[i]);
    if (!value) {
      if (i + 1 >= args.size()) return fail(flag + " needs a value");
      // The next argument is taken whatever it looks like, and the extra step of i keeps it from
      // being read as a flag.
      value = args[++i];
    }
    const std::string& v = *value;
    // Catches both "--script=" and an empty argument after the flag.
    if (v.empty()) return fail(flag + " needs a value");
    // When a flag is repeated, the last value wins.
    if (flag == "--server") o.server = v;
    else if (flag == "--api-key") o.apiKey = v;
    else if (flag == "--geo-host") o.geoHost = v;
    else if (flag == "--ca-file") o.caFile = v;
    else if (flag == "--request-timeout") o.requestTimeout = v;
    else if (flag == "--settings") o.settingsFile = v;
    else if (flag == "--language") o.language = v;
    else if (flag == "--device-id") o.deviceId = v;
    else if (flag == "--script") o.script = v;
    else if (flag == "--screenshot-dir") o.screenshotDir = v;
    else if (flag == "--assets") o.assets = v;
    else if (flag == "--seed") {
      uint32_t s = 0;
      if (!ParseSeed(v, &s)) return fail("--seed needs a whole number, not " + v);
      // The optional keeps "--seed 0" apart from no seed at all.
      o.seed = s;
    } else if (flag == "--window") {
      if (!ParseSize(v, &o.windowWidth, &o.windowHeight))
        return fail("--window needs WIDTHxHEIGHT (64 to 16384 each), not " + v);
    }
  }
  return o;
}

// The settings text goes in as it is under "Server:", so it should be indented lines like the
// others and end with a newline, which leaves a blank line before "Play:".
std::string LaunchOptions::Usage(const std::string& settings) {
  // Read by people and by help2man, which makes the manual page from it.
  return "Usage: brontix [OPTION]...\n"
         "Brontix, a times-tables game for children: play as a dinosaur, answer multiplication,\n"
         "missing-number and division facts on a keypad, build and share levels, follow friends.\n"
         "\n"
         "Server:\n" +
         settings +
         "\n"
         "Play:\n"
         "  --device-id ID      this device's id (default: made once and kept in the config folder)\n"
         "  --offline           the device reports no network\n"
         "  --seed N            fix the game's random draws\n"
         "  --window WxH        the window's size (default 1280x720)\n"
         "  --fullscreen        start in full screen (F11 switches)\n"
         "  --headless          no window and no sound; a script's frames run as fast as they go\n"
         "  --realtime          with --headless: 60 frames a second\n"
         "  --script FILE       run the game by the commands in FILE (see the README)\n"
         "  --screenshot-dir DIR  one PNG per change of the loaded scenes\n"
         "  --assets DIR        pictures and sounds (default: beside the program, or ./assets)\n"
         "  --version           print the version\n"
         "  --help              print this help\n"
         "\n"
         "Files:\n"
         "  The config folder is $XDG_CONFIG_HOME/brontix or ~/.config/brontix: settings.ini,\n"
         "  the device id and what waits to be sent to the server.\n";
}

}  // namespace brontix
