/*
 * Shows the blocked players in a fixed set of rows and sends the server a request to unblock one.
 * Load and SendUnblock are routines that wait for the connection and the reply; both change
 * `Shown` and then call Fill, which redraws the rows from it.
 */
#include "ui/BlockedDialog.h"

#include "core/GameManager.h"
#include "core/RecordReader.h"
#include "core/ServerRequest.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"

namespace brontix {

namespace {
std::string Row(int i) { return "BlockedRow" + std::to_string(i); }
}  // namespace

void BlockedDialog::Start() {
  Engine& e = engine();
  if (Button* b = e.Find<Button>("CloseBlockedButton")) b->AddListener([this] { Close(); });
  for (int i = 0; i < kRows; ++i)
    if (Button* b = e.Find<Button>(Row(i) + "Unblock")) b->AddListener([this, i] { Unblock(i); });
  Fill();
  StartRoutine(Load());
}

void BlockedDialog::Fill() {
  Engine& e = engine();
  for (int i = 0; i < kRows; ++i) {
    Object* row = e.Find(Row(i));
    if (!row) continue;
    // Only the first kRows players have a row. With 7 blocked, rows 0 to 4 show the first five,
    // and unblocking one brings the sixth into row 4.
    const bool used = i < static_cast<int>(Shown.size());
    row->SetActive(used);
    if (Label* l = e.Find<Label>(Row(i) + "Name")) l->text = used ? Shown[static_cast<size_t>(i)].name.value_or("") : "";
  }
  if (Label* l = e.Find<Label>("BlockedMessage")) l->text = Shown.empty() ? GameManager::Shown(e, kNobody) : "";
}

Routine BlockedDialog::Load() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  co_await WaitConnected(e);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""));
  ServerReply reply = co_await AskServer(e, "/blocked", form);
  auto list = reply.Read<BlockedPlayers>();
  if (!list) {
    e.log().Write("/blocked failed: " + Log::Shorten(reply.why));
    if (Label* l = e.Find<Label>("BlockedMessage")) l->text = GameManager::Shown(e, kFailed);
    co_return;
  }
  Shown = list->blocked;
  Fill();
}

void BlockedDialog::Unblock(int row) {
  if (busy_ || row < 0 || row >= static_cast<int>(Shown.size())) return;
  // Set before the routine starts, so further taps are dropped until the reply clears it.
  busy_ = true;
  StartRoutine(SendUnblock(Shown[static_cast<size_t>(row)]));
}

// Takes the player by value, because `Shown` may be replaced while this waits.
Routine BlockedDialog::SendUnblock(BlockedPlayer who) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  co_await WaitConnected(e);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or("")).Add("playerid", who.id.value_or(""));
  ServerReply reply = co_await AskServer(e, "/unblock", form);
  busy_ = false;
  // A reply that arrives but is not exactly "OK" counts as a failure too, and the player stays in
  // the list.
  if (reply.failed() || reply.body() != "OK") {
    e.log().Write("/unblock failed: " + Log::Shorten(reply.failed() ? reply.transfer->error : reply.body()));
    gm->ShowToast(gm->Translate(kFailed), 3, 0);
    co_return;
  }
  gm->ShowToast(gm->Tr("{name} is no longer blocked", {{"name", who.name.value_or("")}}), 3, 0);
  // Removed by value, not by row index, which may no longer point at this player after the wait.
  std::erase(Shown, who);
  Fill();
}

void BlockedDialog::Close() { engine().UnloadScene("BlockedDialog"); }

}  // namespace brontix
