/*
 * Loads and unloads the "Loading" scene, with pending_ covering the gap before a queued load is
 * applied; Hide clears it so that a dropped load cannot block the next Show.
 */
#include "social/LoadingOverlay.h"

#include "platform/Engine.h"

namespace brontix {

namespace {
constexpr const char* kLoading = "Loading";
}

void LoadingOverlay::Show(Engine& e) {
  if (!e.HasScene(kLoading) || e.IsSceneLoaded(kLoading) || (pending_ && !pending_->done)) return;
  pending_ = e.LoadSceneOnTop(kLoading);
}

void LoadingOverlay::Hide(Engine& e) {
  if (e.IsSceneLoaded(kLoading) || (pending_ && !pending_->done)) e.UnloadScene(kLoading);
  pending_.reset();
}

}  // namespace brontix
