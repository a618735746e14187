/*
 * Runs the level-up screen mostly from one coroutine. Start fixes the old and new level, switches
 * three animators off and starts the rise; AnimateDino then lifts the model, counts the level up
 * and switches the animators on as it goes. GameManager keeps the old level all the while, as only
 * Back stores the new one.
 */
#include "play/LevelUp.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

namespace {
void Switch(Animator* a, bool on) {
  if (a) a->enabled = on;
}
}  // namespace

void LevelUp::Start() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  PrevLevel = gm->RPGLevel;
  EndLevel = gm->RPGLevel + gm->LevelDelta;
  if (gm->UserName) DinoName = *gm->UserName;

  Switch(LevelUpTextAnim, false);
  Switch(LevelTextAnim, false);
  Switch(BackAnim, false);

  if (LevelUpText) LevelUpText->text = gm->Tr("{name} has levelled up!", {{"name", DinoName}});
  if (LevelText) LevelText->text = gm->Tr("Level: {level}", {{"level", std::to_string(PrevLevel)}});

  InstDino();

  auto self = owner().GetRef<LevelUp>();
  if (auto* b = BackButton)
    b->AddListener([self] {
      if (LevelUp* l = self.get()) l->Back();
    });
}

void LevelUp::InstDino() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Object* holder = Dinosaur;
  if (Object* model = gm->GetDinosaur(); model && holder)
    gm->ColorDinosaur(e.Instantiate(*model, holder));
  // Started even when no model was made, since this routine also brings in the texts and the
  // buttons.
  StartRoutine(AnimateDino());
}

Routine LevelUp::AnimateDino() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  startX = -7;
  startZ = -5;
  if (gm->DinoType == 2) {
    startY = -12;
    endHeight = -4;
  } else {
    startY = -17;
    endHeight = -8;
  }
  // Negative, so subtracting it raises the model: from -12 to -4 it is -0.08, about a hundred
  // passes of 0.01 s or more.
  step = (startY - endHeight) / 100;
  height = startY;
  // Calm motion: the dinosaur is at once where its rise ends.
  if (gm->Access().calmMotion) {
    height = endHeight;
    if (Object* dino = Dinosaur) dino->transform.position = {startX, height, startZ};
  }
  while (height < endHeight) {
    if (Object* dino = Dinosaur) dino->transform.position = {startX, height, startZ};
    co_await WaitSeconds(0.01);
    height -= step;
  }

  Switch(LevelUpTextAnim, true);
  co_await WaitSeconds(0.5);

  Switch(LevelTextAnim, true);
  for (shown = PrevLevel;; ++shown) {
    // The new level is shown too: from 3 to 5 the label reads 3, 4, 5, half a second apart, and
    // the count ends at 6 after a further 0.25 s.
    if (EndLevel < shown) {
      co_await WaitSeconds(0.25);
      break;
    }
    co_await WaitSeconds(0.5);
    if (LevelText)
      LevelText->text = GameManager::Instance(engine())->Tr(
          N_("Level: {level} / {top}"), {{"level", std::to_string(shown)}, {"top", std::to_string(kTopLevel)}});
  }
  Switch(BackAnim, true);
  Switch(ReplayAnim, true);
}

void LevelUp::Back() {
  Engine& e = engine();
  // Stores the sum worked out in Start instead of adding the delta here, so a second tap gives the
  // same level.
  GameManager::Instance(e)->RPGLevel = EndLevel;
  e.LoadScene("MainMenu");
}

}  // namespace brontix
