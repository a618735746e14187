// Stand-ins until the toast panel and the result upload are built: they record the calls.
#include "core/GameManager.h"
#include "platform/Engine.h"

namespace brontix {

void GameManager::ShowToast(const std::string& text, int seconds, int mode) {
  toastQueue.push_back(ToastEvent{text, seconds, mode});
}

void GameManager::StopToast() { toastQueue.clear(); }

void GameManager::SaveState(const std::string& nextTarget) { StartRoutine(StateUpload(nextTarget)); }

Routine GameManager::StateUpload(std::string nextTarget) {
  engine().log().Write("StateUpload " + nextTarget);
  co_return;
}

}  // namespace brontix
