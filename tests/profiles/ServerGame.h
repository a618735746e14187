#pragma once
// A headless game wired to a real brontix-server on loopback: the harness with the curl
// client, every scene of the game registered, and waits that give the server real time.
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/Harness.h"
#include "tests/profiles/LocalServer.h"

namespace brontix {

class ServerGame {
 public:
  ServerGame();

  LocalServer server;
  Harness h;

  bool Await(const std::function<bool()>& condition) { return h.Await(condition); }
  // Whether a toast with this text is queued or on show.
  bool Toasted(const std::string& text) const;
  // The players the server lists for this game's device, as "NAME (CODE)".
  std::vector<std::string> DevicePlayers();
  // The server's profile of a player, as its JSON text.
  std::string ProfileJson(const std::string& code);
};

// Holds the pointer down on an object's press-and-hold control, or lets it go.
void PointerDown(Harness& h, const std::string& name);
void PointerUp(Harness& h, const std::string& name);

}  // namespace brontix
