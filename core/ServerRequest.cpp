/*
 * Posts forms to the game server and builds the waits that routines suspend on.
 */
#include "core/ServerRequest.h"

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

std::shared_ptr<Transfer> PostToServer(Engine& e, const std::string& path, const Form& form) {
  GameManager* gm = GameManager::Instance(e);
  return e.http().Post((gm ? gm->ServerURL : std::string()) + path, form);
}

// transfer_ is declared before wait_, so it is already set when WaitTransfer receives it.
AskServer::AskServer(Engine& e, const std::string& path, const Form& form)
    : transfer_(PostToServer(e, path, form)), wait_(WaitTransfer(transfer_)) {}

WaitUntil WaitConnected(Engine& e) {
  // The instance is looked up once; if there is none, the wait never ends.
  GameManager* gm = GameManager::Instance(e);
  return WaitUntil([gm] { return gm && gm->IsConnected; });
}

}  // namespace brontix
