#pragma once
// Timed routines: C++20 coroutines run by their owner's RoutineRunner, one step per wait.
//
//   Routine Blink(Label* l) {
//     for (;;) { l->text = "ON"; co_await WaitSeconds(0.5); l->text = "OFF"; co_await NextFrame(); }
//   }
//   handle = StartRoutine(Blink(label));   // the first step runs at once
//
// Semantics: every wait suspends until a later frame; WaitSeconds counts the game clock (it
// stands still at time scale 0) and ends when the clock is within 1e-9 s of its target;
// NextFrame and WaitUntil ignore the time scale. A stopped routine, or one whose owner ended,
// never resumes. `co_await child()` starts the child at once and resumes when it has finished.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brontix {

class RoutineRunner;
class Clock;
class Log;

namespace detail {
struct RoutineState {
  enum class Wait { None, Frame, Seconds, Until, Child };
  std::coroutine_handle<> handle;
  RoutineRunner* runner = nullptr;
  Wait wait = Wait::None;
  uint64_t fromFrame = 0;
  double until = 0;
  std::function<bool()> condition;
  std::exception_ptr conditionError;  // thrown by the condition; rethrown inside the routine
  std::shared_ptr<RoutineState> child;
  std::weak_ptr<RoutineState> parent;
  std::string failure;  // what an escaped exception said
  bool done = false;
  bool stopped = false;
  bool running = false;
  ~RoutineState();
};
}  // namespace detail

// The value a routine function returns; hand it to StartRoutine (or co_await it).
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;  // set when a runner adopts the routine
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { state->done = true; }
    void unhandled_exception();
  };

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it as a child on the same runner and waits for its end.
  struct ChildAwaiter {
    std::coroutine_handle<promise_type> child;
    std::shared_ptr<detail::RoutineState> childState;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{std::exchange(h_, {}), nullptr}; }

 private:
  friend class RoutineRunner;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// A kept reference to a started routine: test whether it runs, stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
  bool running() const;
  void Stop();

 private:
  std::weak_ptr<detail::RoutineState> s_;
};

// Waits the given seconds of game clock.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits, testing once per frame from the next one on, until the condition holds. A condition
// that throws ends the wait by throwing inside the routine, as if the routine had thrown.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume();

 private:
  detail::RoutineState* state_ = nullptr;
};

// Waits until a started routine has ended (finished or stopped).
inline WaitUntil WaitEnded(RoutineHandle routine) {
  return WaitUntil([routine] { return !routine.running(); });
}
// GCC 12 destroys a lambda's by-value captures twice when the lambda is written inside a
// co_await expression: build such waits in a function (as above) or name the lambda first.

// Runs the routines of one owner; the engine ticks it once per frame.
class RoutineRunner {
 public:
  // The clock gives frames and game time; the log receives escaped exceptions.
  RoutineRunner(const Clock& clock, Log& log) : clock_(&clock), log_(&log) {}
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Starts a routine: its first step runs before this returns.
  RoutineHandle Start(Routine r);
  // Resumes every routine whose wait is over.
  void Tick();
  // Stops every routine; none resumes again.
  void StopAll();
  // Routines that have not ended.
  size_t Count() const;

  uint64_t Frame() const;
  double Time() const;

 private:
  friend struct Routine::ChildAwaiter;
  std::shared_ptr<detail::RoutineState> Adopt(std::coroutine_handle<Routine::promise_type> h);
  void Resume(const std::shared_ptr<detail::RoutineState>& s);
  bool Ready(detail::RoutineState& s) const;
  void Sweep();

  const Clock* clock_;
  Log* log_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  int ticking_ = 0;
};

}  // namespace brontix
