/*
 * Decides whether the game should cut down on motion by asking an environment variable, two GTK
 * settings files and then gsettings. Asked returns at the first source that gives a readable
 * answer; a source without one passes the question on, and false is the last resort. ReadSwitch
 * parses the text of all of them and gives true for animations off, so callers flip it where their
 * own sense is the opposite.
 */
#include "core/ReducedMotion.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brontix {

namespace {

std::string Trimmed(std::string s) {
  const char* strip = " \t\r\n'\"";
  // A string of nothing but these characters works too: the first erase empties it, and in the
  // second npos + 1 wraps to 0.
  s.erase(0, s.find_first_not_of(strip));
  s.erase(s.find_last_not_of(strip) + 1);
  return s;
}

// gtk-enable-animations from a GTK settings.ini: true when animations are on.
std::optional<bool> GtkAnimations(const std::string& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || Trimmed(line.substr(0, eq)) != "gtk-enable-animations") continue;
    // An unreadable value does not end the search; a later line with the same key may still
    // answer.
    if (auto off = ReducedMotion::ReadSwitch(line.substr(eq + 1))) return !*off;
  }
  return std::nullopt;
}

}  // namespace

std::optional<bool> ReducedMotion::ReadSwitch(const std::string& value) {
  const std::string v = Trimmed(value);
  if (v == "false" || v == "0" || v == "no" || v == "off") return true;
  if (v == "true" || v == "1" || v == "yes" || v == "on") return false;
  return std::nullopt;
}

bool ReducedMotion::Asked(const GetEnv& getEnv, const Run& run) {
  if (const char* v = getEnv("BRONTIX_REDUCED_MOTION"); v && *v) {
    // The variable says "reduce", so its "1" means less motion.
    if (auto off = ReadSwitch(v)) return !*off;
  }
  std::string config;
  // A relative XDG_CONFIG_HOME counts as unset, so HOME gets its turn.
  if (const char* x = getEnv("XDG_CONFIG_HOME"); x && *x == '/') config = x;
  else if (const char* home = getEnv("HOME"); home && *home == '/') config = std::string(home) + "/.config";
  if (!config.empty())
    for (const char* gtk : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"})
      if (auto on = GtkAnimations(config + gtk)) return !*on;
  // The output ends in a newline, which ReadSwitch trims; its true, for animations off, is the
  // answer as it stands.
  if (run)
    if (auto out = run("gsettings get org.gnome.desktop.interface enable-animations"))
      if (auto off = ReadSwitch(*out)) return *off;
  return false;
}

std::optional<std::string> ReducedMotion::RunGsettings(const std::string& command) {
#ifdef __EMSCRIPTEN__
  (void)command;
  return std::nullopt;
#else
  const char* path = std::getenv("PATH");
  bool found = false;
  std::istringstream dirs(path ? path : "");
  for (std::string dir; !found && std::getline(dirs, dir, ':');)
    found = !dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "gsettings");
  if (!found) return std::nullopt;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  std::array<char, 256> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // A non-zero exit status discards whatever was read, so Asked falls back to false.
  return pclose(p) == 0 ? std::optional(out) : std::nullopt;
#endif
}

}  // namespace brontix
