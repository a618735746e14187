/*
 * Gives a behaviour its timed routines through a runner made on first use. A delayed call is
 * itself a routine, so whatever stops the routines cancels it too.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace brontix {

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine r) {
  // An ended behaviour owns nothing any more: the routine is dropped unstarted.
  if (ended_) return RoutineHandle();
  if (!runner_) runner_ = std::make_unique<RoutineRunner>(engine().clock(), engine().log());
  return runner_->Start(std::move(r));
}

void Behaviour::StopAllRoutines() {
  if (runner_) runner_->StopAll();
}

namespace {
// The parameters are taken by value because they must live in the coroutine's frame until the wait
// is over.
Routine CallLater(std::function<void()> fn, double seconds) {
  co_await WaitSeconds(seconds);
  fn();
}
}  // namespace

RoutineHandle Behaviour::Invoke(std::function<void()> fn, double seconds) {
  return StartRoutine(CallLater(std::move(fn), seconds));
}

size_t Behaviour::RoutineCount() const { return runner_ ? runner_->Count() : 0; }

}  // namespace brontix
