#pragma once
// Puts the interface kit's small behaviours on the screens that use them, as each is built:
// the header strip sized from its screen, the dialog closers, and a bar on every list that
// scrolls.
#include <string>

namespace brontix {

class Engine;

void AddKitBehaviours(Engine& engine, const std::string& scene);

}  // namespace brontix
