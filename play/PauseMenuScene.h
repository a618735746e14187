#pragma once
// The scene "PauseMenu", loaded on top of the play screen by its pause button.
namespace brontix {

class Engine;

void BuildPauseMenuScene(Engine& e);
void RegisterPauseMenuScene(Engine& e);

}  // namespace brontix
