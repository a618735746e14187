#include "play/Lives.h"

namespace brontix {

void Lives::Start() {}
void Lives::InitialiseLives() {}
void Lives::ReduceLives() {}
void Lives::AddLife() {}
void Lives::GameOver() {}
void Lives::InterruptGameOver() {}
void Lives::Quit() {}
Routine Lives::GameOverSequence() { co_return; }

}  // namespace brontix
