// One frame of a busy scene: 1,000 objects (a tenth with an updating behaviour) and 100 routines
// waiting on the game clock or the next frame.
#include <benchmark/benchmark.h>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Label.h"

namespace brontix {
namespace {

struct Spinner : Behaviour {
  float angle = 0;
  void Update() override { angle += 1; }
};

struct Ticker : Behaviour {
  int ticks = 0;
  // Counts once per resumption and never finishes by itself, so all 100 routines stay waiting for
  // the whole run. A wait of 0 takes the next-frame branch.
  Routine Tick(double wait) {
    for (;;) {
      ++ticks;
      if (wait > 0) co_await WaitSeconds(wait);
      else co_await NextFrame();
    }
  }
};

void BM_FrameWith1000ObjectsAnd100Routines(benchmark::State& state) {
  Engine e;
  Object* root = e.Create("Root");
  for (int i = 0; i < 1000; ++i) {
    Object* o = e.Create("Object" + std::to_string(i), root);
    o->tag = i % 2 ? "Odd" : "Even";
    o->Add<Label>(std::to_string(i));
    // Hits i = 0, 10, 20 and so on: 100 objects, all tagged Even.
    if (i % 10 == 0) o->Add<Spinner>();
  }
  auto* ticker = root->Add<Ticker>();
  // Odd i waits 0.1 s and even i waits one frame, so the load is 50 routines of each kind.
  for (int i = 0; i < 100; ++i) ticker->StartRoutine(ticker->Tick(i % 2 ? 0.1 : 0));
  // One untimed step keeps first-step work out of the measured loop.
  e.Step();
  for (auto _ : state) e.Step();
  state.counters["routines"] = static_cast<double>(ticker->RoutineCount());
}
BENCHMARK(BM_FrameWith1000ObjectsAnd100Routines);

void BM_FindShownWithTagIn1000(benchmark::State& state) {
  Engine e;
  Object* root = e.Create("Root");
  // Only multiples of ten become Row, so the search has 100 tagged objects among 1,000.
  for (int i = 0; i < 1000; ++i) e.Create("O", root)->tag = i % 10 ? "Plain" : "Row";
  for (auto _ : state) benchmark::DoNotOptimize(e.FindShownWithTag("Row"));
}
BENCHMARK(BM_FindShownWithTagIn1000);

}  // namespace
}  // namespace brontix
