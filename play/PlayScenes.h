#pragma once
// The scenes of the play screen, registered by name.
namespace brontix {

class Engine;

void RegisterPlayScenes(Engine& engine);

}  // namespace brontix
