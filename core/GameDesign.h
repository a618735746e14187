#pragma once
// The design values of the game state: skin tables, flags, dinosaur models, click sounds and
// the official levels resource, filled once at start-up.
namespace brontix {

class Engine;
class GameManager;

void FillGameDesign(GameManager& gm, Engine& engine);

}  // namespace brontix
