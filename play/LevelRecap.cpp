/*
 * Shows a finished level's score, counts the total up to its new value and then offers the
 * buttons. A tap on the panel cuts the count short. Leaving and retrying share one routine, which
 * uploads the result through GameManager and differs only in the scene named as the next one.
 */
#include "play/LevelRecap.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

void LevelRecap::Start() {
  // The listeners hold a Ref instead of this, so a tap after the panel is gone does nothing.
  auto self = owner().GetRef<LevelRecap>();
  if (Object* exit = owner().FindDescendant("ExitButton"))
    if (auto* b = exit->Get<Button>())
      b->AddListener([self] {
        if (LevelRecap* r = self.get()) r->Exit();
      });
  if (auto* b = owner().Get<Button>())
    b->AddListener([self] {
      if (LevelRecap* r = self.get()) r->Skip();
    });
  InteractPanel = owner().FindDescendant("InteractWrapper");
  if (InteractPanel) InteractPanel->SetActive(false);
  if (Object* s = owner().FindDescendant("SummaryText")) SummaryText = s->Get<Label>();
  Effect = StartRoutine(ScoreEffect());
}

void LevelRecap::Summary(const std::string& text) {
  if (SummaryText) SummaryText->text = text;
}

Routine LevelRecap::ScoreEffect() {
  GameManager* gm = GameManager::Instance(engine());
  Summary(gm->Tr("Level Score: {score}", {{"score", std::to_string(gm->LevelScore)}}));
  // Score already includes this level: with 500 in total and 30 from the level, the count runs
  // from 470 to 500.
  OldScore = gm->Score - gm->LevelScore;
  co_await WaitSeconds(kLevelScoreSeconds);
  Summary(gm->Tr("Total Score: {score}", {{"score", std::to_string(OldScore)}}));
  for (a = 0; a <= gm->LevelScore; ++a) {
    Summary(gm->Tr("Total Score: {score}", {{"score", std::to_string(OldScore + a)}}));
    co_await WaitSeconds(kCountStep);
  }
  if (InteractPanel) InteractPanel->SetActive(true);
}

void LevelRecap::Skip() {
  // Stopped first, or the count would go on and overwrite the final total.
  Effect.Stop();
  GameManager* gm = GameManager::Instance(engine());
  Summary(gm->Tr("Total Score: {score}", {{"score", std::to_string(gm->Score)}}));
  if (InteractPanel) InteractPanel->SetActive(true);
}

void LevelRecap::Exit() { StartRoutine(SaveAndMove(true)); }

void LevelRecap::Retry() { StartRoutine(SaveAndMove(false)); }

Routine LevelRecap::SaveAndMove(bool isExiting) {
  // One upload at a time, whichever button is tapped and however often.
  if (leaving_) co_return;
  leaving_ = true;
  co_await NextFrame();
  GameManager* gm = GameManager::Instance(engine());
  // Runs on the GameManager, so the upload is not one of this panel's own routines.
  RoutineHandle upload = gm->StartRoutine(gm->StateUpload(isExiting ? "MainMenu" : "Game"));
  co_await WaitEnded(upload);
  // A saved result replaces this screen before the next frame; still here, the save failed
  // and the buttons must work again.
  co_await NextFrame();
  leaving_ = false;
}

}  // namespace brontix
