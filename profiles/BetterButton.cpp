#include "profiles/BetterButton.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "profiles/ServerCalls.h"
#include "profiles/UserRow.h"

namespace brontix {

namespace {
// holdTime moves in float steps of 0.01, which never land exactly on 0 or 1.
constexpr float kSlack = 1e-4f;
}

void BetterButton::Start() {
  auto* events = owner().Get<PointerEvents>();
  if (!events) events = owner().Add<PointerEvents>();
  events->onDown.push_back([this] { PointerDown(); });
  events->onUp.push_back([this] { PointerUp(); });
}

void BetterButton::SetLevelID(const std::string& id, const std::string& name) {
  LevelID = id;
  Name = name;
  if (auto* events = owner().Get<PointerEvents>())
    events->accessName = TrOr(GameManager::Instance(engine()),
                              // TRANSLATORS: what a screen reader says for the red button on a player's row.
                              NC_("button name", "Hold Enter to take {name} off this device"), {{"name", name}});
}

void BetterButton::PointerDown() {
  // Once the player is unlinked the row only shrinks away; a new hold would unlink again.
  if (hasCompleted) return;
  GoingDown.Stop();
  GoingUp.Stop();
  GoingUp = StartRoutine(LerpGradientUp());
}

void BetterButton::PointerUp() {
  if (hasCompleted) return;
  GoingUp.Stop();
  GoingDown.Stop();
  GoingDown = StartRoutine(LerpGradientDown());
}

void BetterButton::SetRowLabel(const std::string& text) {
  Object* row = owner().parent();
  Object* t = row ? row->FindChild("UserText") : nullptr;
  if (auto* l = t ? t->Get<Label>() : nullptr) l->text = text;
}

void BetterButton::PaintRow() {
  Object* row = owner().parent();
  if (auto* img = row ? row->Get<Image>() : nullptr) img->color = GreenToRed.Evaluate(holdTime);
}

void BetterButton::SetRowAnimation(bool on) {
  Object* row = owner().parent();
  if (auto* anim = row ? row->Get<Animator>() : nullptr) anim->enabled = on;
}

Routine BetterButton::LerpGradientUp() {
  Engine& e = engine();
  SetRowAnimation(true);
  while (holdTime < 1.0f - kSlack) {
    PaintRow();
    co_await WaitSeconds(kStepSeconds);
    // A switch's first choice waits here for its second.
    if (const auto* ev = owner().Get<PointerEvents>(); ev && holdTime >= ev->holdLimit - kSlack) continue;
    holdTime += kStep;
    if (holdTime > 0.8f) {
      SetRowLabel(GameManager::Shown(e, N_("DELETING DINOSAUR...")));
    } else if (holdTime > 0.5f) {
      SetRowLabel(GameManager::Shown(e, N_("ARE YOU ABSOLUTELY SURE?")));
    } else {
      SetRowLabel(GameManager::Shown(e, N_("KEEP HOLDING TO DELETE THIS DINOSAUR")));
    }
  }
  SetRowLabel(GameManager::Shown(e, N_("DINOSAUR DELETED")));
  // Run by the game state, so that the request outlives the row and the screen.
  if (GameManager* gm = GameManager::Instance(e)) {
    Form form = gm->FormWithKey();
    form.Add("uuid", e.device().UniqueId()).Add("id", UpperCase(LevelID));
    gm->StartRoutine(PostAndForget(e, "/remove", form));
    gm->ShowToast(gm->Tr("{name} has been deleted from this device.", {{"name", Name}}), 3, 0);
  }
  hasCompleted = true;

  Object* row = owner().parent();
  co_await WaitSeconds(0.01);
  for (int height = row ? static_cast<int>(row->rect.sizeDelta.y) : 0;;) {
    if (row) row->rect.sizeDelta.y = static_cast<float>(height);
    height -= 5;
    if (height <= 0) break;
    co_await WaitSeconds(0.01);
  }
  if (auto* r = row ? row->Get<UserRow>() : nullptr) {
    r->Kill();
  } else if (row) {
    e.Destroy(row);
  }
}

Routine BetterButton::LerpGradientDown() {
  SetRowAnimation(false);
  // TRANSLATORS: {name} is the dinosaur's name, in capitals.
  SetRowLabel(GameManager::Instance(engine())->Tr("{name} IS SAFE ON THIS DEVICE...", {{"name", Name}}));
  while (holdTime > kSlack) {
    PaintRow();
    co_await WaitSeconds(kStepSeconds);
    holdTime -= kStep;
  }
  holdTime = 0;
  PaintRow();
  SetRowLabel(Name + " (" + LevelID + ")");
}

}  // namespace brontix
