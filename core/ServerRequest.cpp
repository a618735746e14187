/*
 * Sends forms to the game server and lets a routine wait for the reply: AskServer posts as soon as
 * it is constructed, suspends on its wait_ and hands back the finished transfer.
 */
#include "core/ServerRequest.h"

#include "core/GameManager.h"
#include "core/Outbox.h"
#include "platform/Engine.h"

namespace brontix {

std::shared_ptr<Transfer> PostToServer(Engine& e, const std::string& path, const Form& form) {
  GameManager* gm = GameManager::Instance(e);
  return e.http().Post((gm ? gm->ServerURL : std::string()) + path, form);
}

// Members are built in the order they are declared, so transfer_ must stay ahead of wait_, which
// is made from it.
AskServer::AskServer(Engine& e, const std::string& path, const Form& form)
    : engine_(e), transfer_(PostToServer(e, path, form)), wait_(WaitTransfer(transfer_)) {}

ServerReply AskServer::await_resume() {
  wait_.await_resume();
  // The server answers again: what waited for it need not wait out its back-off.
  if (!transfer_->networkError && transfer_->status > 0 && transfer_->status < 500)
    if (Outbox* box = Outbox::Find(engine_)) box->Wake();
  return {transfer_, {}};
}

WaitUntil WaitConnected(Engine& e) {
  GameManager* gm = GameManager::Instance(e);
  return WaitUntil([gm] { return gm && gm->IsConnected; });
}

}  // namespace brontix
