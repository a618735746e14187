#include "ui/DeletePlayerButton.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/ServerCalls.h"

namespace brontix {

namespace {
// holdTime moves in float steps of 0.01, which never land exactly on 0 or 1.
constexpr float kSlack = 1e-4f;
}  // namespace

void DeletePlayerButton::Start() {
  auto* events = owner().Get<PointerEvents>();
  if (!events) events = owner().Add<PointerEvents>();
  events->onDown.push_back([this] { PointerDown(); });
  events->onUp.push_back([this] { PointerUp(); });
  events_ = events;
  // TRANSLATORS: what a screen reader says for the settings' delete button.
  events->accessName = GameManager::Shown(engine(), NC_("button name", "Hold Enter to delete this dinosaur for good"));
  Caption(kIdle);
  Paint();
}

void DeletePlayerButton::PointerDown() {
  if (sent) return;
  // holdTime is not reset, so a new press carries on from where the run back had got to: caught at
  // 0.4, it needs 60 more steps, not 100.
  running_.Stop();
  running_ = StartRoutine(HoldUp());
}

void DeletePlayerButton::PointerUp() {
  if (sent) return;
  running_.Stop();
  running_ = StartRoutine(LetGo());
}

void DeletePlayerButton::Caption(const std::string& text) {
  Object* t = owner().FindChild("Caption");
  if (auto* l = t ? t->Get<Label>() : nullptr) l->text = GameManager::Shown(engine(), text);
}

void DeletePlayerButton::Paint() {
  if (auto* img = owner().Get<Image>()) img->color = GreenToRed.Evaluate(holdTime);
}

Routine DeletePlayerButton::HoldUp() {
  while (holdTime < 1.0f - kSlack) {
    Paint();
    co_await WaitSeconds(kStepSeconds);
    // A switch's first choice waits here for its second.
    if (holdTime >= events_->holdLimit - kSlack) continue;
    holdTime += kStep;
    Caption(holdTime > 0.5f ? N_("ARE YOU ABSOLUTELY SURE?") : N_("KEEP HOLDING TO DELETE FOR GOOD"));
  }
  sent = true;
  Caption(N_("DELETING DINOSAUR..."));
  // Run by the game state, so the request and what follows outlive this dialog.
  if (GameManager* gm = GameManager::Instance(engine())) gm->StartRoutine(Delete());
}

Routine DeletePlayerButton::LetGo() {
  Caption(kIdle);
  while (holdTime > kSlack) {
    Paint();
    co_await WaitSeconds(kStepSeconds);
    holdTime -= kStep;
  }
  // Clears the rounding left over from the steps, so that the next hold starts from exactly 0.
  holdTime = 0;
  Paint();
}

Routine DeletePlayerButton::Delete() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  const std::string name = gm->UserName.value_or("");
  Form form = gm->FormWithKey();
  form.Add("uuid", e.device().UniqueId()).Add("id", gm->UserID.value_or(""));
  ServerReply reply = co_await AskServer(e, "/deleteplayer", form);
  // "GONE": an earlier request deleted the player and its reply was lost.
  if (reply.failed() || (reply.body() != "OK" && reply.body() != "GONE")) {
    e.log().Write("/deleteplayer failed: " + reply.transfer->error);
    // A dinosaur added to this device lately stays until tomorrow: a code seen over a shoulder
    // must not be enough to delete someone.
    const bool tooNew = reply.transfer->error.find("less than 24 hours ago") != std::string::npos;
    gm->ShowToast(gm->Translate(tooNew ? N_("This dinosaur came to this device less than a day ago. You can delete it "
                                            "tomorrow.")
                                       : N_("The dinosaur could not be deleted. Please try again.")),
                  3, 0);
    if (e.IsSceneLoaded("SettingsScreen")) e.UnloadScene("SettingsScreen");
    co_return;
  }
  gm->StopToast();
  gm->SetUser(std::nullopt, std::nullopt);
  e.LoadScene("ProfileSelect");
  gm->ShowToast(gm->Tr("{name} has been deleted for good.", {{"name", name}}), 3, 0);
}

}  // namespace brontix
