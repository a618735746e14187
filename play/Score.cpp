/*
 * Passes score changes to the GameManager and keeps one endless routine alternating the level
 * score and the total on a single label.
 */
#include "play/Score.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "play/TopScoreBox.h"

namespace brontix {

void Score::Start() { Init(); }

void Score::Init() {
  if (ready_) return;
  ready_ = true;
  GameManager* gm = GameManager::Instance(engine());
  if (Object* o = owner().FindDescendant("ScoreText")) ScoreText = o->Get<Label>();
  if (ScoreText) ScoreText->text = std::to_string(gm->Score);
  TotalScore = gm->Score;
  Running = StartRoutine(Cycle());
}

// Init runs first because a change may come before Start, whose own call then does nothing.
void Score::AdjustScore(int a) {
  Init();
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  gm->AdjustScore(a);
  // The old cycle never ends by itself; left running, it would write to the same label as the new
  // one.
  Running.Stop();
  TotalScore = gm->Score;
  LevelScore = gm->LevelScore;
  Running = StartRoutine(Cycle());
  if (gm->CurrentLevel.userid != GameManager::kOfficialCreator)
    if (auto* box = Live(TopScoreRef)) box->Recycle();
}

Routine Score::Cycle() {
  for (;;) {
    // A heading never shows without its number.
    if (ScoreText) ScoreText->text = std::to_string(LevelScore);
    co_await WaitSeconds(kScoreSeconds);
    if (ScoreText) ScoreText->text = TrOr(GameManager::Instance(engine()), "TOTAL SCORE: {score}", {{"score", std::to_string(TotalScore)}});
    co_await WaitSeconds(2 * kLineSeconds);
  }
}

}  // namespace brontix
