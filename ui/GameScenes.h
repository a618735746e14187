#pragma once
// Every scene of the game, registered by name.
namespace brontix {

class Engine;

void RegisterGameScenes(Engine& engine);

}  // namespace brontix
