#include "play/LevelTimer.h"

namespace brontix {

void LevelTimer::Start() {}
void LevelTimer::Reset(bool) {}
void LevelTimer::Pause() { isPaused = true; }
void LevelTimer::UnPause() {}
void LevelTimer::AddTime() {}
void LevelTimer::Kill() {}
void LevelTimer::DoTimeOut() {}
Routine LevelTimer::ResetTimer() { co_return; }
Routine LevelTimer::SlowDown() { co_return; }

}  // namespace brontix
