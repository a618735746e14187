#include "play/PauseMenu.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Media.h"
#include "play/LevelTimer.h"

namespace brontix {

namespace {
// The menu is a scene of its own over the play screen, whose builder cannot hand it the
// level's timer and music; it finds them when needed, and the timer may be gone (game over).
LevelTimer* PlayTimer(Engine& e) { return e.Find<LevelTimer>("ProgressContainer"); }
}  // namespace

void PauseMenu::Start() {
  auto self = owner().GetRef<PauseMenu>();
  if (Button* b = ResumeButton)
    b->AddListener([self] {
      if (PauseMenu* m = self.get()) m->Resume();
    });
  if (Button* b = QuitButton)
    b->AddListener([self] {
      if (PauseMenu* m = self.get()) m->Quit();
    });
}

void PauseMenu::Resume() {
  if (leaving_) return;
  leaving_ = true;
  Engine& e = engine();
  e.UnloadScene(kScene);
  e.clock().SetTimeScale(1);
  // The music follows the time scale: a slow-down cut short by the pause must not leave it low.
  if (auto* music = e.Find<SoundSource>("GameMusic")) music->pitch = 1;
  if (auto* timer = PlayTimer(e)) timer->UnPause();
}

void PauseMenu::Quit() {
  // One upload at a time, however often the button is tapped before the main menu comes.
  if (leaving_) return;
  leaving_ = true;
  engine().clock().SetTimeScale(1);
  StartRoutine(Upload());
}

Routine PauseMenu::Upload() {
  GameManager* gm = GameManager::Instance(engine());
  RoutineHandle upload = gm->StartRoutine(gm->StateUpload("MainMenu"));
  co_await WaitEnded(upload);
  // A saved result replaces the screens before the next frame; still here, the save failed
  // and the player may try again or go back to the level, which stays paused under the menu
  // as the pause button left it.
  co_await NextFrame();
  leaving_ = false;
  Engine& e = engine();
  e.clock().SetTimeScale(0);
  if (auto* timer = PlayTimer(e)) timer->Pause();
}

}  // namespace brontix
