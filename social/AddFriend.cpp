/*
 * Follows another player from a typed code, with one request at most for each opened dialog, since
 * sent_ is never cleared. Start hides every panel but the entry one and wires the buttons. Attempt
 * takes the code and starts Add, which asks the server; ReadReply sorts the answer into an Outcome
 * and Finish swaps the waiting panel for the matching result. closing_ is separate, so the dialog
 * can be closed in any of these states.
 */
#include "social/AddFriend.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/TextInput.h"
#include "profiles/ServerCalls.h"
#include "social/Social.h"

namespace brontix {

namespace {
constexpr const char* kScene = "AddFriend";

void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void AddFriend::Start() {
  Object& root = owner();
  Wrapper = root.FindDescendant("FriendAddWrapper");
  Loading = root.FindDescendant("FriendAddLoading");
  Success = root.FindDescendant("SuccessPanel");
  Failure = root.FindDescendant("FailurePanel");
  // An object or Button that is not found is skipped, so a renamed button does nothing when tapped
  // and gives no error.
  auto wire = [&](const char* name, std::function<void()> fn) {
    Object* o = root.FindDescendant(name);
    if (Button* b = o ? o->Get<Button>() : nullptr) b->AddListener(std::move(fn));
  };
  wire("TryButton", [this] { Attempt(); });
  for (const char* name : {"CloseFriendAddButton", "HomeButton", "HomeButton2"}) wire(name, [this] { Close(); });
  Show(Loading, false);
  Show(Success, false);
  Show(Failure, false);
}

void AddFriend::Attempt() {
  if (sent_ || closing_) return;
  Object* field = owner().FindDescendant("FriendIDText");
  TextInput* input = field ? field->Get<TextInput>() : nullptr;
  ID = input ? input->text() : std::string();
  // Tested before sent_ is set: a tap with nothing typed leaves the entry panel usable.
  if (ID.empty()) return;
  sent_ = true;
  Show(Wrapper, false);
  Show(Loading, true);
  StartRoutine(Add());
}

void AddFriend::Close() {
  if (closing_) return;
  closing_ = true;
  engine().UnloadScene(kScene);
}

Routine AddFriend::Add() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  // The wait comes before the request, so the waiting panel stays up for at least two seconds
  // however fast the server is.
  co_await WaitSeconds(2);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add("friendid", ID);  // as typed: no change of case
  ServerReply reply = co_await AskServer(e, "/addfriendfromcode", form);
  if (reply.failed()) e.log().Write("/addfriendfromcode failed: " + reply.transfer->error);
  Finish(ReadReply(*reply.transfer));
}

AddFriend::Outcome AddFriend::ReadReply(const Transfer& t) {
  if (t.failed()) return Outcome::Unreachable;
  if (t.body == "FAILURE") return Outcome::NotFound;
  // A reply that never came, or a web page from something in the way, is no proof of a follow.
  const auto first = t.body.find_first_not_of(" \t\r\n");
  // The npos test must come first, as it guards the index. A body of "\r\n" gives npos; "  <html>"
  // gives first = 2 and a '<' there. Both end as Unreachable.
  if (first == std::string::npos || t.body[first] == '<') return Outcome::Unreachable;
  return Outcome::Followed;
}

void AddFriend::Finish(Outcome outcome) {
  const bool followed = outcome == Outcome::Followed;
  if (followed) {
    if (Social* social = engine().Find<Social>("FriendsScreen")) social->RefreshRemote();
    // An earlier unfollow still waiting to be said would now be false.
    if (GameManager* gm = GameManager::Instance(engine())) gm->DropToastsAbout(ID);
  }
  // Only the failure panel needs its words chosen: the scene builds it with the not-found text,
  // which would be wrong for an unreachable server.
  if (!followed)
    if (Object* text = owner().FindDescendant("FailureText"))
      if (auto* label = text->Get<Label>())
        label->text = GameManager::Shown(engine(), outcome == Outcome::NotFound ? kNotFoundText : kUnreachableText);
  Show(Loading, false);
  Show(followed ? Success : Failure, true);
}

}  // namespace brontix
