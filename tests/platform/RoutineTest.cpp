/*
 * Checks the coroutines that behaviours run: when they resume, what stops them and what happens to
 * exceptions. A routine starts inside StartRoutine and runs to its first wait; after that the
 * engine resumes it while stepping frames. Waits in seconds follow the scaled game clock, while
 * NextFrame counts frames whatever the scale. A routine belongs to the behaviour that started it
 * and ends with it, so many tests step well past the due time to show that nothing resumes late.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace brontix {
namespace {

// A behaviour that only owns routines.
struct Owner : Behaviour {};

// The order of the members matters: owner is created from engine, and trace must outlive the
// engine because routines hold a reference to it.
struct Fixture : ::testing::Test {
  std::vector<std::string> trace;
  Engine engine;
  Owner* owner = engine.Create("Owner")->Add<Owner>();
};

Routine Steps(std::vector<std::string>& trace, double wait) {
  trace.push_back("first");
  co_await WaitSeconds(wait);
  trace.push_back("second");
}

TEST_F(Fixture, FirstStepRunsAtOnceAndAZeroWaitResumesNextFrame) {
  owner->StartRoutine(Steps(trace, 0));
  EXPECT_EQ(trace, std::vector<std::string>{"first"});
  // A wait of zero seconds still gives up the current frame, so the second entry needs one step.
  engine.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

Routine CountFrames(int& frames, double seconds) {
  co_await WaitSeconds(seconds);
  // Marks the end only; the frames are counted by the loop in FramesFor.
  frames = -1;
}

// Frames a wait of the given seconds takes at the given time scale.
int FramesFor(double seconds, float scale) {
  Engine e;
  Owner* o = e.Create("O")->Add<Owner>();
  e.clock().SetTimeScale(scale);
  int done = 0;
  o->StartRoutine(CountFrames(done, seconds));
  for (int i = 1; i <= 1000; ++i) {
    e.Step();
    if (done == -1) return i;
  }
  // Zero means the wait did not end within 1000 frames. No case expects it, so a stuck wait fails.
  return 0;
}

TEST(RoutineTiming, SecondWaitsFollowTheGameClock) {
  struct Case { double seconds; float scale; int frames; };
  // A frame adds 1/60 second times the scale. At scale 0.5, 0.25 s takes 0.25 * 60 / 0.5 = 30
  // frames; at scale 1, 0.1 s must take exactly 6, with no extra frame from rounding.
  for (Case c : {Case{0.25, 1, 15}, Case{0.25, 0.5f, 30}, Case{0.1, 1, 6}, Case{1.0, 1, 60},
                 Case{2.0, 0.5f, 240}, Case{0, 1, 1}}) {
    EXPECT_EQ(FramesFor(c.seconds, c.scale), c.frames) << c.seconds << " s at scale " << c.scale;
  }
}

TEST_F(Fixture, TimeScaleZeroFreezesSecondWaitsButNotFrameWaits) {
  int seconds = 0, frames = 0;
  owner->StartRoutine([](int& n) -> Routine { co_await WaitSeconds(0.5); n = 1; }(seconds));
  owner->StartRoutine([](int& n) -> Routine {
    for (int i = 0; i < 10; ++i) co_await NextFrame();
    n = 1;
  }(frames));
  engine.clock().SetTimeScale(0);
  engine.StepFrames(100);
  EXPECT_EQ(seconds, 0);
  EXPECT_EQ(frames, 1);
  engine.clock().SetTimeScale(1);
  // The half second needs 30 frames at full scale, and the 100 frozen frames count for nothing
  // towards it.
  engine.StepFrames(30);
  EXPECT_EQ(seconds, 1);
}

TEST_F(Fixture, StoppedRoutineNeverResumes) {
  RoutineHandle h = owner->StartRoutine(Steps(trace, 0.1));
  EXPECT_TRUE(h.running());
  h.Stop();
  EXPECT_FALSE(h.running());
  // The wait was due after 6 frames, so 20 leave room for a late resume to show.
  engine.StepFrames(20);
  EXPECT_EQ(trace, std::vector<std::string>{"first"});
}

TEST_F(Fixture, RoutineOfADestroyedOwnerNeverResumes) {
  owner->StartRoutine(Steps(trace, 0.1));
  engine.Destroy(&owner->owner());
  engine.StepFrames(20);
  EXPECT_EQ(trace, std::vector<std::string>{"first"});
  EXPECT_EQ(engine.Find("Owner"), nullptr);
}

TEST_F(Fixture, RoutineCanStopItsOwnRoutines) {
  owner->StartRoutine([](Owner* o, std::vector<std::string>& t) -> Routine {
    co_await NextFrame();
    t.push_back("stopping");
    // The stop is called from inside a routine it stops. It takes hold at the next co_await, so
    // "after" is never written.
    o->StopAllRoutines();
    co_await NextFrame();
    t.push_back("after");
  }(owner, trace));
  engine.StepFrames(5);
  EXPECT_EQ(trace, std::vector<std::string>{"stopping"});
  EXPECT_EQ(owner->RoutineCount(), 0u);
}

Routine Child(std::vector<std::string>& t) {
  t.push_back("child start");
  co_await WaitSeconds(0.1);
  t.push_back("child end");
}

Routine Parent(std::vector<std::string>& t) {
  t.push_back("parent start");
  // Awaiting runs the child at once up to its own wait, so "child start" is written before
  // StartRoutine returns.
  co_await Child(t);
  t.push_back("parent end");
  co_await Child(t);
  t.push_back("parent done");
}

TEST_F(Fixture, AwaitingARoutineRunsItAndResumesWhenItEnds) {
  owner->StartRoutine(Parent(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
  // 0.1 s is six frames. In the sixth the first child ends, the parent goes on and the second
  // child starts, all without a frame lost between them.
  engine.StepFrames(6);
  EXPECT_EQ(trace.back(), "child start");
  EXPECT_EQ(trace[2], "child end");
  EXPECT_EQ(trace[3], "parent end");
  engine.StepFrames(6);
  EXPECT_EQ(trace.back(), "parent done");
}

TEST_F(Fixture, WaitUntilTestsOncePerFrameFromTheNextOne) {
  int checks = 0;
  bool open = false, passed = false;
  owner->StartRoutine([](int& c, bool& o, bool& p) -> Routine {
    // The inner lambda may capture by reference here because it refers to the coroutine's
    // parameters, which live in its frame during the wait.
    co_await WaitUntil([&] { ++c; return o; });
    p = true;
  }(checks, open, passed));
  // The condition is not tested when the wait begins, so even one that already holds costs a
  // frame.
  EXPECT_EQ(checks, 0);
  engine.StepFrames(3);
  EXPECT_EQ(checks, 3);
  open = true;
  engine.Step();
  EXPECT_TRUE(passed);
}

TEST_F(Fixture, DelayedCallRunsOnTheGameClockAndDiesWithItsOwner) {
  int calls = 0;
  owner->Invoke([&] { ++calls; }, 1.0);
  // One second is 60 frames: the call must not have run after 59 and must have run after the next.
  engine.StepFrames(59);
  EXPECT_EQ(calls, 0);
  engine.Step();
  EXPECT_EQ(calls, 1);
  owner->Invoke([&] { ++calls; }, 1.0);
  engine.Destroy(&owner->owner());
  engine.StepFrames(120);
  EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, AnExceptionInARoutineEndsItAndIsLogged) {
  owner->StartRoutine([]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad reply");
  }());
  // The throw happens while the engine is stepping. It ends this routine, and its text goes to the
  // log instead of leaving StepFrames.
  engine.StepFrames(2);
  EXPECT_EQ(owner->RoutineCount(), 0u);
  EXPECT_TRUE(engine.log().Contains("bad reply"));
}

TEST_F(Fixture, AConditionThatThrowsEndsItsRoutineNotTheFrame) {
  bool after = false, caught = false;
  owner->StartRoutine([](bool& a) -> Routine {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("no reply field"); });
    a = true;
  }(after));
  // Thrown inside the routine, so a routine can handle it itself.
  owner->StartRoutine([](bool& c) -> Routine {
    try {
      // The condition's exception comes out of the co_await itself, which is why this try block
      // can catch it.
      co_await WaitUntil([]() -> bool { throw std::runtime_error("again"); });
    } catch (const std::runtime_error&) {
      c = true;
    }
  }(caught));
  EXPECT_NO_THROW(engine.StepFrames(2));
  EXPECT_FALSE(after);
  EXPECT_TRUE(caught);
  // Both routines are over: one ended by its exception, the other by running to its end after
  // catching.
  EXPECT_EQ(owner->RoutineCount(), 0u);
  EXPECT_TRUE(engine.log().Contains("no reply field"));
}

}  // namespace
}  // namespace brontix

namespace brontix {
namespace {

Routine Waiter(Owner* other, RoutineHandle h, bool& resumed) {
  co_await WaitEnded(h);
  // One more frame after the wait, so the routine also goes on running once the watched one has
  // ended.
  co_await NextFrame();
  resumed = true;
  (void)other;
}

// The wait holds its own copy of the handle; the routine it watches may be long gone.
TEST(RoutineWaits, WaitEndedResumesOnceTheWatchedRoutineHasEndedAndSwept) {
  Engine e;
  Owner* a = e.Create("A")->Add<Owner>();
  Owner* b = e.Create("B")->Add<Owner>();
  RoutineHandle watched = a->StartRoutine([]() -> Routine { co_await WaitSeconds(0.05); }());
  bool resumed = false;
  b->StartRoutine(Waiter(a, watched, resumed));
  // Clears the test's own handle, which leaves the copy passed to Waiter as the one the wait
  // relies on.
  watched = RoutineHandle();
  e.StepFrames(10);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(b->RoutineCount(), 0u);
}

}  // namespace
}  // namespace brontix
