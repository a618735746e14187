/*
 * Shows one player in the list and signs that player in on a tap. Click makes the player current
 * in GameManager and starts GetProfile, which asks the server for the profile and then either
 * opens the main menu or hands the list back for another try. The fetching flag links the two:
 * Click sets it and GetProfile clears it on failure.
 */
#include "profiles/UserRow.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "profiles/BetterButton.h"
#include "profiles/ServerCalls.h"

namespace brontix {

void UserRow::Start() {
  Object& row = owner();
  if (Object* t = row.FindChild("UserText")) UserText = t->ref();
  if (Object* g = row.FindChild("GoButton")) GoButton = g->ref();
  // The template's shake animation stays off until something enables it.
  if (auto* anim = row.Get<Animator>()) anim->enabled = false;
  if (Object* g = GoButton.get())
    if (auto* b = g->Get<Button>()) b->AddListener([this] { Click(); });
}

// Looks the children up afresh and does not use the refs set in Start, so it works whether or not
// Start has run. The delete button gets the same id, as it acts on this player too.
void UserRow::PopulateUser(const std::string& name, const std::string& id) {
  UserName = name;
  UserID = id;
  if (Object* del = owner().FindChild("DeleteButton"))
    if (auto* bb = del->Get<BetterButton>()) bb->SetLevelID(id, name);
  if (Object* t = owner().FindChild("UserText"))
    if (auto* l = t->Get<Label>()) l->text = name + " (" + id + ")";
}

void UserRow::Click() {
  // A row whose player has just been unlinked is on its way out: it cannot sign in.
  if (Object* del = owner().FindChild("DeleteButton"))
    if (auto* bb = del->Get<BetterButton>(); bb && bb->hasCompleted) return;
  // A second tap during a fetch would send another request.
  if (fetching) return;
  GameManager* gm = GameManager::Instance(engine());
  if (!gm) return;
  gm->SetUser(UserName, UserID);
  gm->HasSeenMainMenu = false;
  ShowLoading(engine());
  // Set before the routine starts, so that a failure inside it clears the flag last and the row
  // can be tapped again.
  fetching = true;
  StartRoutine(GetProfile());
}

void UserRow::Kill() { engine().Destroy(&owner()); }

Routine UserRow::GetProfile() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  while (!gm || !gm->IsConnected) {
    co_await NextFrame();
    gm = GameManager::Instance(e);
  }
  Form form = gm->FormWithKey();
  form.Add("id", UserID);
  ServerReply reply = co_await AskServer(e, "/user", form);
  // The manager may have changed during the wait, so the earlier pointer is not used again.
  gm = GameManager::Instance(e);
  auto profile = reply.Read<Profile>();
  if (!profile || !gm) {
    // An empty profile would show a score of 0 and lose nothing only by luck: stay here.
    e.log().Write("/user failed: " + reply.why);
    HideLoading(e);
    if (gm) gm->ShowToast(gm->Tr("Unable to load {name}, please try again", {{"name", UserName}}), 3, 0);
    fetching = false;
    co_return;
  }
  gm->SetProfile(*profile);
  // Said once: a grown-up acted on reports about the name.
  if (profile->renamed)
    gm->ShowToast(gm->Tr("A grown-up changed your name to {name} to keep everyone safe",
                         {{"name", profile->name.value_or("")}}),
                  5, 0);
  // fetching stays true on this path, so more taps on the row do nothing while the menu loads.
  e.LoadScene("MainMenu");
}

}  // namespace brontix
