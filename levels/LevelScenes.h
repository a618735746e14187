#pragma once
// The level screens: "Levels", "LevelModal" and "OfficialLevelModal".
namespace brontix {

class Engine;

void RegisterLevelScenes(Engine& engine);

}  // namespace brontix
