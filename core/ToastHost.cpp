// The game state's toast entry points; the panel behind them is in ui/Toast.
#include "core/ToastHost.h"

#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

namespace {

ToastHost* HostOf(GameManager& gm) {
  Object* panel = gm.ActiveToast.get();
  return panel ? panel->Get<ToastHost>() : nullptr;
}

// Runs on the game state, which outlives it; the panel is looked up at every step. The queue
// is emptied at once too, so a caller sees it cleared as soon as it asks; the third step then
// drops anything queued while the panel slid out.
Routine StopAll(GameManager* gm) {
  if (ToastHost* h = HostOf(*gm)) h->StopLoop();
  gm->toastQueue.clear();
  co_await NextFrame();
  if (ToastHost* h = HostOf(*gm)) h->SlideOut();
  co_await NextFrame();
  gm->toastQueue.clear();
  co_await NextFrame();
  if (ToastHost* h = HostOf(*gm)) h->StartLoop();
}

}  // namespace

void GameManager::ShowToast(const std::string& text, int seconds, int mode) {
  // For the screen now shown, or the one on its way: a toast that outlives it says nothing.
  toastQueue.push_back(ToastEvent{text, seconds, mode, engine().NextMainScene()});
}

void GameManager::StopToast() { StartRoutine(StopAll(this)); }

}  // namespace brontix
