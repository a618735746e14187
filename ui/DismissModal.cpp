#include "ui/DismissModal.h"

#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

void DismissModal::Start() {
  if (auto* b = owner().Get<Button>()) b->AddListener([this] { Click(); });
}

void DismissModal::Click() {
  Engine& e = engine();
  // Only a pause is undone; a slow-down keeps its speed.
  if (e.clock().timeScale() == 0) e.clock().SetTimeScale(1);
  e.UnloadScene(Scene);
}

}  // namespace brontix
