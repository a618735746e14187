#pragma once
// Where each screen has room for a toast: a rectangle clear of its title and its controls, or
// none at all on a board that fills the window (toasts then wait for it to close).
#include <string>

namespace brontix {

class Engine;

// Adds the spot (or the no-room marker) of a newly built scene to its root.
void AddToastSpot(Engine& engine, const std::string& scene);

}  // namespace brontix
