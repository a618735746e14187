/*
 * Listens to the Button on its own object and answers a click by loading the creation scene.
 */
#include "profiles/AddProfileButton.h"

#include "platform/Button.h"
#include "platform/Engine.h"

namespace brontix {

void AddProfileButton::Start() {
  if (auto* b = owner().Get<Button>()) b->AddListener([this] { Click(); });
}

void AddProfileButton::Click() { engine().LoadScene("CreateProfile"); }

}  // namespace brontix
