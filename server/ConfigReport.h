// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the server would do with its settings, said without starting it: for an administrator
// who has just edited server.ini.
#include <ostream>

#include "server/Settings.h"

namespace brontix::server {

class ConfigReport {
 public:
  // Prints one line a setting and a line for each problem found; true when none was.
  static bool Print(const Settings& s, std::ostream& out);
};

}  // namespace brontix::server
