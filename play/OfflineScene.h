#pragma once
// The offline practice scene "Offline": the current level's background and calculator, the
// problem panel, the score and the keypad, and the exit button in the top corner.
namespace brontix {

class Engine;

inline constexpr const char* kOfflineScene = "Offline";

void BuildOfflineScene(Engine& engine);
void RegisterOfflineScene(Engine& engine);

}  // namespace brontix
