#pragma once
// The scene "LevelUp": the player's dinosaur rising and the new level counted up.
namespace brontix {

class Engine;

void BuildLevelUpScene(Engine& e);
void RegisterLevelUpScene(Engine& e);

}  // namespace brontix
