#pragma once
// A headless game talking to a recording server on loopback, with the toast panel made as at
// start-up and stand-in scenes for the screens this suite does not build.
#include <string>

#include "tests/harness/Harness.h"
#include "tests/net/RecordingServer.h"
#include "tests/net/SettledHttp.h"

namespace brontix::test {

struct NetGame {
  NetGame();
  // Makes the toast panel from its template and starts it (one frame).
  void InstallToasts();
  std::string Param(const Recorded& r, const std::string& name) const;

  RecordingServer server;  // outlives the game, whose client may still talk to it
  Harness h;
};

}  // namespace brontix::test
