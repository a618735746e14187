#pragma once
// The designs of the two level dialogs, "LevelModal" and "OfficialLevelModal".
namespace brontix {

class Engine;

void BuildLevelModalScene(Engine& e);
void BuildOfficialLevelModalScene(Engine& e);

}  // namespace brontix
