#pragma once
// One request to the game server in the shape every screen uses: (wait until the game is
// connected,) post the form, wait for the reply, and read it as a record or say why not.
//
//   co_await WaitConnected(e);
//   ServerReply reply = co_await AskServer(e, "/level", form);
//   if (auto level = reply.Read<Level>()) ... else log(reply.why) and show the failure.
#include <memory>
#include <optional>
#include <string>

#include "core/RecordReader.h"
#include "platform/Http.h"
#include "platform/Routine.h"

namespace brontix {

class Engine;

// Posts a form to the game server's base URL followed by path (which starts with "/").
std::shared_ptr<Transfer> PostToServer(Engine& e, const std::string& path, const Form& form);

// What came back: the finished transfer, and the reason when it is no answer.
struct ServerReply {
  std::shared_ptr<Transfer> transfer;
  std::string why;

  bool failed() const { return transfer->failed(); }
  const std::string& body() const { return transfer->body; }
  // The reply read as T; nothing after a network error or for a body that is not one, with why
  // saying which.
  template <class T>
  std::optional<T> Read() {
    if (transfer->failed()) {
      why = transfer->error;
      return std::nullopt;
    }
    return ReadRecord<T>(transfer->body, &why);
  }
};

// Posts the form to the server's base URL and path at once; the routine resumes with the reply
// once the transfer is done (tested once per frame from the next one on).
class AskServer {
 public:
  AskServer(Engine& e, const std::string& path, const Form& form);
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { wait_.await_suspend(h); }
  ServerReply await_resume();

 private:
  Engine& engine_;
  std::shared_ptr<Transfer> transfer_;
  WaitUntil wait_;
};

// Waits, testing once per frame from the next one on, until the game state says it is connected.
WaitUntil WaitConnected(Engine& e);

}  // namespace brontix
