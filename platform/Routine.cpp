/*
 * Runs coroutines in steps, without threads of its own. Start runs a routine at once up to its
 * first wait, and each Tick resumes those whose wait is over, as judged by Ready. An awaiter
 * records in the shared RoutineState what it waits for, and Resume clears that record before going
 * on. Stopping only sets flags; Sweep later drops finished and stopped states, and a coroutine
 * frame is destroyed with the last owner of its state.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace brontix {

namespace detail {
RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}
}  // namespace detail

using detail::RoutineState;

void Routine::promise_type::unhandled_exception() {
  // An exception must never escape into a frame: the routine ends and the log says why.
  try {
    throw;
  } catch (const std::exception& e) {
    state->failure = e.what();
  } catch (...) {
    state->failure = "unknown exception";
  }
  // Set on failure too, so a parent awaiting this routine is let go.
  state->done = true;
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  RoutineState* p = parent.promise().state;
  RoutineRunner* runner = p->runner;
  childState = runner->Adopt(std::exchange(child, {}));
  // The parent is the first one in its runner to hold its own state alive: find it.
  for (auto& s : runner->routines_)
    if (s.get() == p) childState->parent = s;
  p->wait = RoutineState::Wait::Child;
  p->child = childState;
  runner->Resume(childState);
  // A child that finished at once did not resume the parent, which still has running set, so
  // returning false lets the parent go on from here.
  if (childState->done) {
    p->wait = RoutineState::Wait::None;
    p->child.reset();
    return false;  // carry on at once
  }
  return true;
}

bool RoutineHandle::running() const {
  auto s = s_.lock();
  return s && !s->done && !s->stopped;
}

namespace {
void StopState(RoutineState& s) {
  s.stopped = true;
  // Stops downwards only: a parent waiting on a stopped child counts as ready again at a Tick.
  if (s.child) StopState(*s.child);
}
}  // namespace

void RoutineHandle::Stop() {
  if (auto s = s_.lock()) StopState(*s);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Seconds;
  // Ready wants a later frame than this one, so even a wait of 0 seconds lasts until the next
  // frame.
  s->fromFrame = s->runner->Frame();
  s->until = s->runner->Time() + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Frame;
  s->fromFrame = s->runner->Frame();
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  s->wait = RoutineState::Wait::Until;
  s->fromFrame = s->runner->Frame();
  s->condition = std::move(condition);
  state_ = s;
}

void WaitUntil::await_resume() {
  if (state_ && state_->conditionError) std::rethrow_exception(std::exchange(state_->conditionError, nullptr));
}

RoutineRunner::~RoutineRunner() { StopAll(); }

uint64_t RoutineRunner::Frame() const { return clock_->frame(); }
double RoutineRunner::Time() const { return clock_->time(); }

std::shared_ptr<RoutineState> RoutineRunner::Adopt(std::coroutine_handle<Routine::promise_type> h) {
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->runner = this;
  h.promise().state = s.get();
  routines_.push_back(s);
  return s;
}

RoutineHandle RoutineRunner::Start(Routine r) {
  if (!r.h_) return RoutineHandle();
  auto s = Adopt(std::exchange(r.h_, {}));
  Resume(s);
  RoutineHandle handle(s);
  if (ticking_ == 0) Sweep();
  return handle;
}

bool RoutineRunner::Ready(RoutineState& s) const {
  constexpr double kTolerance = 1e-9;
  switch (s.wait) {
    case RoutineState::Wait::None: return false;
    case RoutineState::Wait::Frame: return Frame() > s.fromFrame;
    // The tolerance lets a time of 4.9999999999 meet an until of 5 despite rounding.
    case RoutineState::Wait::Seconds: return Frame() > s.fromFrame && Time() + kTolerance >= s.until;
    case RoutineState::Wait::Until:
      if (Frame() <= s.fromFrame || !s.condition) return false;
      // Tested outside the routine: an exception here would otherwise escape into the frame.
      try {
        return s.condition();
      } catch (...) {
        s.conditionError = std::current_exception();
        // Counts as ready, so that await_resume rethrows the error inside the routine, which can
        // catch it or end as failed.
        return true;
      }
    case RoutineState::Wait::Child: return !s.child || s.child->done || s.child->stopped;
  }
  return false;
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& s) {
  // Keeps Tick from resuming the routine again, and Sweep from dropping its state, while it
  // executes.
  s->running = true;
  s->wait = RoutineState::Wait::None;
  s->child.reset();
  s->condition = nullptr;
  s->handle.resume();
  s->running = false;
  if (!s->failure.empty()) {
    log_->Write("Routine failed: " + s->failure);
    s->failure.clear();
  }
  if (!s->done) return;
  // A finished child hands control straight back to the parent awaiting it.
  auto parent = s->parent.lock();
  if (parent && !parent->running && !parent->stopped && !parent->done &&
      parent->wait == RoutineState::Wait::Child && parent->child == s)
    Resume(parent);
}

void RoutineRunner::Tick() {
  ++ticking_;
  // A copy, because a resumed routine may start others and grow routines_; those are first looked
  // at by a later Tick.
  auto snapshot = routines_;
  for (auto& s : snapshot)
    if (!s->done && !s->stopped && !s->running && Ready(*s)) Resume(s);
  --ticking_;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::StopAll() {
  for (auto& s : routines_) StopState(*s);
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    // A routine that stops itself is still running, so its state stays until a later sweep.
    return (s->done || s->stopped) && !s->running;
  });
}

size_t RoutineRunner::Count() const {
  return std::count_if(routines_.begin(), routines_.end(),
                       [](auto& s) { return !s->done && !s->stopped; });
}

}  // namespace brontix
