#pragma once
// The play screen "Game": problem panel at the top, timer bar under it, score, lives, top-score
// box and the dinosaur on the left, the keypad on the right, the intro panel and the game-over
// panel over everything. Laid out on the 2732 x 2048 canvas for a child's fingers on a tablet.
#include <string>

namespace brontix {

class Engine;
class Object;
class Problem;
class Roar;
class SoundSource;

// The sound players every play screen has.
struct SoundPlayers {
  Roar* roar = nullptr;
  SoundSource* music = nullptr;
};

inline constexpr const char* kGameScene = "Game";

// Creates the scene's top-level objects.
void BuildGameScene(Engine& engine);
// The keypad on the right ("CalculatorCavvas" holding "CalculatorPanel" and its Calculator),
// shared with the offline practice screen; returns the panel.
Object* BuildKeypad(Engine& engine, const std::string& panelPicture);
// Hands the keypad built above the problem its keys type into (and whose first problem it asks
// for), the music it starts, and the problem its streak banners' parent; any screen with a
// keypad calls it once its problem is built.
void WireKeypad(Object* keypad, Problem* problem, SoundSource* music);
// The roar player "Roar" (twelve roars) and the looping "GameMusic", shared the same way.
SoundPlayers BuildRoarAndMusic(Engine& engine);

}  // namespace brontix
