#include "profiles/ExistingUsers.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "profiles/ServerCalls.h"
#include "profiles/UserRow.h"

namespace brontix {

void ExistingUsers::Start() {
  if (Object* again = owner().FindDescendant("UsersTryAgainButton"))
    if (auto* b = again->Get<Button>()) b->AddListener([this] { Refresh(); });
  Refresh();
}

void ExistingUsers::Refresh() {
  if (Object* failed = owner().FindDescendant("UsersFailed")) failed->SetActive(false);
  StartRoutine(RefreshUsers());
  // The identifier speaks for every player of the device: only a short form is logged.
  engine().log().Write("Device: " + ShortDeviceId(engine().device().UniqueId()));
}

Routine ExistingUsers::RefreshUsers() {
  Engine& e = engine();
  ShowLoading(e);
  co_await NextFrame();
  GameManager* gm = GameManager::Instance(e);
  while (!gm || !gm->IsConnected) {
    co_await NextFrame();
    gm = GameManager::Instance(e);
  }
  for (Object* row : e.FindShownWithTag("UserRow")) e.Destroy(row);

  Form form = gm->FormWithKey();
  form.Add("uuid", e.device().UniqueId());
  ServerReply reply = co_await AskServer(e, "/users", form);
  HideLoading(e);
  gm = GameManager::Instance(e);

  auto users = reply.Read<Users>();
  if (!users) {
    // Saying "no players here" would send the child off to make a new one; say what it is.
    e.log().Write("/users failed: " + reply.why);
    if (Object* failed = owner().FindDescendant("UsersFailed")) failed->SetActive(true);
    co_return;
  }
  if (gm) gm->ShowToast(gm->Translate(N_("Select or create a new Dinosaur, Palaeontologist!")), 3, 0);
  if (users->users.empty()) {
    if (!e.IsSceneLoaded("UsersOverlay")) e.LoadSceneOnTop("UsersOverlay");
    co_return;
  }
  // A player just added from the empty screen: the list takes its place.
  if (e.IsSceneLoaded("UsersOverlay")) e.UnloadScene("UsersOverlay");
  Object* content = e.Find("Content");
  if (!Row || !content) co_return;
  for (const User& u : users->users) {
    Object* row = e.Instantiate(*Row, content);
    if (auto* r = row->Get<UserRow>()) r->PopulateUser(u.name.value_or(""), u.id.value_or(""));
  }
}

}  // namespace brontix
