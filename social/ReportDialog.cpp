/*
 * Carries a report from the tapped reason to the server's answer. Start binds the buttons by name,
 * Choose lets one report through at a time, and Send posts it. On success the thanks take the
 * place of the question; on failure a toast appears and the reasons stay up for another try.
 */
#include "social/ReportDialog.h"

#include "core/GameManager.h"
#include "core/ReportReasons.h"
#include "core/ServerRequest.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"

namespace brontix {

void ReportDialog::Start() {
  Engine& e = engine();
  if (GameManager* gm = GameManager::Instance(e))
    if (Label* l = e.Find<Label>("ReportTitleText")) l->text = gm->Tr("What is wrong with {name}?", {{"name", gm->Reporting.shown}});
  // The button names are "Reason_" plus the reason's word, the same pattern the scene builds from
  // the same list, so the two must change together.
  for (const auto& r : ReportReasons::kAll)
    if (Button* b = e.Find<Button>("Reason_" + std::string(r.word)))
      b->AddListener([this, word = std::string(r.word)] { Choose(word); });
  for (const char* close : {"ReportCancelButton", "ReportOkButton"})
    if (Button* b = e.Find<Button>(close)) b->AddListener([this] { Close(); });
  if (Object* thanks = e.Find("ReportThanks")) thanks->SetActive(false);
}

void ReportDialog::Choose(const std::string& reason) {
  if (sending_) return;
  sending_ = true;
  StartRoutine(Send(reason));
}

Routine ReportDialog::Send(std::string reason) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  co_await WaitConnected(e);
  Form form = gm->FormWithKey();
  form.Add("id", gm->UserID.value_or(""))
      .Add("kind", gm->Reporting.kind)
      .Add("target", gm->Reporting.target)
      .Add("reason", reason);
  ServerReply reply = co_await AskServer(e, "/report", form);
  sending_ = false;
  // A reply that arrives but says something other than "OK" counts as a failure too. sending_ is
  // already cleared, so a reason can be tapped again.
  if (reply.failed() || reply.body() != "OK") {
    e.log().Write("/report failed: " + Log::Shorten(reply.failed() ? reply.transfer->error : reply.body()));
    gm->ShowToast(gm->Translate(kFailed), 3, 0);
    co_return;
  }
  for (const char* asked : {"ReportReasons", "ReportCancelButton", "ReportTitleText"})
    if (Object* o = e.Find(asked)) o->SetActive(false);
  if (Object* thanks = e.Find("ReportThanks")) thanks->SetActive(true);
}

void ReportDialog::Close() { engine().UnloadScene("ReportDialog"); }

}  // namespace brontix
