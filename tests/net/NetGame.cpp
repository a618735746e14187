/*
 * Joins the headless game to the loopback server and fills in the scenes a test may move to. The
 * constructor points the game at the server's port before a test sends anything; InstallToasts is
 * a separate step for tests that need the panel.
 */
#include "tests/net/NetGame.h"

#include "core/CoreScenes.h"
#include "platform/Engine.h"
#include "play/OfflineScene.h"
#include "ui/ToastPanel.h"

namespace brontix::test {

NetGame::NetGame() {
  h.engine.SetHttp(std::make_unique<SettledHttp>());
  h.gm.ServerURL = server.base();
  RegisterCoreScenes(h.engine);
  RegisterOfflineScene(h.engine);
  // Stand-ins: one object named after the scene, so a test can see which one is up.
  for (const char* name : {"ProfileSelect", "MainMenu", "Game"})
    if (!h.engine.HasScene(name))
      h.engine.RegisterScene(name, [name](Engine& e) { e.Create(std::string(name) + "Marker"); });
}

void NetGame::InstallToasts() {
  h.gm.Toast = BuildToastTemplate(h.engine);
  Object* panel = h.engine.Instantiate(*h.gm.Toast);
  // Without this the next scene load would take the panel away and leave ActiveToast pointing at
  // nothing.
  h.engine.KeepAcrossLoads(panel);
  h.gm.ActiveToast = panel->ref();
  h.Frames(1);
}

std::string NetGame::Param(const Recorded& r, const std::string& name) const {
  // The marker lets a test tell a field that was not sent from one sent empty.
  auto it = r.params.find(name);
  return it == r.params.end() ? std::string("<absent>") : it->second;
}

}  // namespace brontix::test
