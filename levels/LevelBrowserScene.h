#pragma once
// The design of the scene "Levels".
namespace brontix {

class Engine;

void BuildLevelsScene(Engine& e);

}  // namespace brontix
