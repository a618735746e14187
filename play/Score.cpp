#include "play/Score.h"

#include "core/GameManager.h"

namespace brontix {

void Score::Start() {}
void Score::AdjustScore(int a) { GameManager::Instance(engine())->AdjustScore(a); }
Routine Score::Cycle() { co_return; }

}  // namespace brontix
