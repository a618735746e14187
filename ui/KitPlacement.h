#pragma once
// Puts the interface kit's small behaviours on the screens that use them, as each is built:
// the header strip sized from its screen, and the dialog closers.
#include <string>

namespace brontix {

class Engine;

void AddKitBehaviours(Engine& engine, const std::string& scene);

}  // namespace brontix
