#pragma once
// Whether the desktop asks for less motion, read once at start: BRONTIX_REDUCED_MOTION=1 or 0
// wins; else GTK's "gtk-enable-animations" in $XDG_CONFIG_HOME/gtk-4.0/settings.ini (then
// gtk-3.0); else GNOME's org.gnome.desktop.interface enable-animations, asked of gsettings when
// it is installed. Animations off means reduced motion asked.
#include <functional>
#include <optional>
#include <string>

#include "core/Settings.h"

namespace brontix {

class ReducedMotion {
 public:
  // Runs a command and gives its standard output; nothing when it could not run.
  using Run = std::function<std::optional<std::string>(const std::string& command)>;

  static bool Asked(const GetEnv& getEnv, const Run& run);
  // popen of the command, its errors dropped; nothing when gsettings is not on PATH.
  static std::optional<std::string> RunGsettings(const std::string& command);
  // "false", "0", "no" (quotes and spaces around them ignored): animations off.
  static std::optional<bool> ReadSwitch(const std::string& value);
};

}  // namespace brontix
