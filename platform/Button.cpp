#include "platform/Button.h"

#include "platform/Engine.h"

namespace brontix {

bool Button::Press() {
  Object& o = owner();
  if (!interactable || !o.activeInHierarchy() || o.destroyed()) return false;
  // Handlers may add or clear handlers: run the ones present at the tap.
  auto handlers = onClick;
  for (auto& h : handlers) h();
  return true;
}

void PointerEvents::Down() {
  auto handlers = onDown;
  for (auto& h : handlers) h();
}

void PointerEvents::Up() {
  auto handlers = onUp;
  for (auto& h : handlers) h();
}

}  // namespace brontix
