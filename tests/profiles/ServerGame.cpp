/*
 * Builds a game whose requests travel by curl to the LocalServer it holds, then lets tests compare
 * two sides. Toasted reads the game's own queue, while DevicePlayers and ProfileJson post to the
 * server directly, past the game. An unreadable users reply gives an empty list, just like a
 * device without players.
 */
#include "tests/profiles/ServerGame.h"

#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/http/CurlHttpClient.h"
#include "ui/GameScenes.h"

namespace brontix {

ServerGame::ServerGame() {
  h.engine.SetHttp(std::make_unique<CurlHttpClient>());
  h.gm.ServerURL = server.base();
  h.gm.GeoHost = server.host();
  h.gm.IsConnected = true;
  RegisterGameScenes(h.engine);
}

bool ServerGame::Toasted(const std::string& text) const {
  for (const auto& t : h.gm.toastQueue)
    if (t.ToastText == text) return true;
  return false;
}

std::vector<std::string> ServerGame::DevicePlayers() {
  Form f;
  f.Add("uuid", h.device.id);
  std::vector<std::string> out;
  if (auto users = ReadRecord<Users>(server.Post("/users", f)))
    for (const User& u : users->users) out.push_back(u.name.value_or("") + " (" + u.id.value_or("") + ")");
  return out;
}

std::string ServerGame::ProfileJson(const std::string& code) {
  Form f;
  f.Add("id", code);
  return server.Post("/user", f);
}

void PointerDown(Harness& h, const std::string& name) {
  Object* o = h.Find(name);
  // A failed assertion returns from this void function, so a missing object is never dereferenced
  // below.
  ASSERT_TRUE(o && o->Get<PointerEvents>()) << name;
  o->Get<PointerEvents>()->Down();
}

void PointerUp(Harness& h, const std::string& name) {
  Object* o = h.Find(name);
  ASSERT_TRUE(o && o->Get<PointerEvents>()) << name;
  o->Get<PointerEvents>()->Up();
}

}  // namespace brontix
