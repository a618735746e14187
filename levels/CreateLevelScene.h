#pragma once
// The level editor's screen, "CreateLevel".
namespace brontix {

class Engine;

void BuildCreateLevelScene(Engine& e);
void RegisterLevelEditorScene(Engine& engine);

}  // namespace brontix
