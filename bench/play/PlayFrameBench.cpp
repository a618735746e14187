// One frame of the busiest play screen: the keypad up, the timer counting down, the score
// cycle and the top-score box running, a streak banner and a power-up in their spots.
#include <benchmark/benchmark.h>

#include "play/LevelTimer.h"
#include "play/PlayScenes.h"
#include "play/PowerUp.h"
#include "play/Problem.h"
#include "play/TopScoreBox.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

size_t CountObjects(const Object& o) {
  size_t n = 1;
  for (auto& c : o.children()) n += CountObjects(*c);
  return n;
}

void BM_BusiestPlayFrame(benchmark::State& state) {
  Harness h;
  RegisterPlayScenes(h.engine);
  Level level;
  level.levelname = "Bench";
  level.problemtypes = 1;
  level.timestables = {8};
  level.lives = 5;
  level.problemtime = 1000;  // no time-out while measuring
  level.userid = std::string("PLAYER01");
  level.topscore.name = "Pachycephalosaurus";
  level.topscore.score = 1000000;
  h.gm.SetLevelParams(level);
  h.Load("Game");

  Problem& problem = *h.Find("ProblemText")->Get<Problem>();
  problem.PowerUpProbability = 1000;
  if (!problem.PowerUp) problem.PowerUp = PowerUp::MakeTemplate(h.engine);
  if (Object* top = h.Find("TopScoreBox"); top && !top->Get<TopScoreBox>()) top->Add<TopScoreBox>();
  h.random.Ints(1, 0, 7);
  h.Press("IntroPanel");
  h.Until([&] { return !problem.D.empty(); }, 200);
  LevelTimer& timer = *h.Find("ProgressContainer")->Get<LevelTimer>();

  // Every two seconds a new banner and every three a bonus power-up, each a little longer
  // than it is held, so both are nearly always on show and none piles up waiting; each score
  // change restarts both score cycles.
  auto refresh = [&](int frame) {
    if (frame % 120 == 0) {
      problem.Streak = 2;
      problem.StartRoutine(problem.DoStreak(true));
    }
    if (frame % 180 == 0) {
      h.random.Ints(PowerUp::Bonus);
      problem.DoPowerUp();
    }
    timer.Reset(false);
  };
  for (int i = 0; i < 300; ++i) {
    if (i % 60 == 0) refresh(i);
    h.engine.Step();
  }

  int frame = 0;
  size_t objects = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      state.PauseTiming();
      refresh(frame);
      objects = 0;
      for (auto& r : h.engine.roots()) objects += CountObjects(*r);
      state.ResumeTiming();
    }
    h.engine.Step();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusiestPlayFrame);

}  // namespace
}  // namespace brontix
