#pragma once
// Every scene of the game, registered by name.
#include <string>

namespace brontix {

class Engine;

void RegisterGameScenes(Engine& engine);
// Gives every button of a newly built scene the interface click, unless it makes its own sound.
void AddClickSounds(Engine& engine, const std::string& scene);
// Hands the player's switch play (on, and seconds a stop) to the interface's scan.
void ApplySwitchPlay(Engine& engine);

}  // namespace brontix
