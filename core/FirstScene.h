#pragma once
// The game's first scene: the object "GameManager" with the game state and its design values.
// Its start-up (on the first frame) loads the splash and keeps it across scene loads.
namespace brontix {

class Engine;
class GameManager;

inline constexpr const char* kFirstScene = "Boot";

// Registers the first scene.
void RegisterFirstScene(Engine& engine);
// Builds the game-state object into the current scene and returns its behaviour.
GameManager& BuildGameManager(Engine& engine);

}  // namespace brontix
