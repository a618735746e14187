// Frames of the play screen drawn by SDL's software renderer off-screen: one engine step, the
// draw list and the drawing, as the game does per frame. items_per_second is frames a second.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdlib>

#include "interface/Presenter.h"
#include "frontend/OffscreenCanvas.h"
#include "platform/Layouts.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LongList.h"
#include "ui/GameScenes.h"

namespace brontix {
namespace {

void PlayScreen(benchmark::State& state, bool draw) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Init(0);
  TTF_Init();
  Harness h;
  RegisterGameScenes(h.engine);
  h.gm.SetLevelParams(h.gm.OfficialLevels.levels.front());
  h.Load("Game");
  h.Press("IntroPanel");
  h.Seconds(2);
  const int w = static_cast<int>(state.range(0)), hgt = static_cast<int>(state.range(1));
  OffscreenCanvas canvas(w, hgt, h.engine.assetRoot, &h.engine.log());
  Presenter presenter(h.engine);
  for (auto _ : state) {
    h.engine.Step();
    DrawFrame frame = presenter.Frame(canvas.sizes(), h.engine.clock().realTime());
    if (draw) canvas.Draw(frame);
    benchmark::DoNotOptimize(frame.commands.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlayScreenFrame(benchmark::State& state) { PlayScreen(state, true); }
void BM_PlayScreenStepOnly(benchmark::State& state) { PlayScreen(state, false); }

// One frame's draw list of a scrolled list of state.range(0) rows (a big leaderboard).
void BM_LongListDrawList(benchmark::State& state) {
  Harness h;
  const int rows = static_cast<int>(state.range(0));
  RegisterLongList(h.engine, rows);
  h.Load("LongList");
  h.Find("LongScroll")->Get<ScrollView>()->position = 0.5f;
  Animations anims;
  for (auto _ : state) {
    auto items = ShownTree::Build(h.engine, anims, 0);
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LongListDrawList)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PlayScreenFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayScreenStepOnly)->Args({1280, 720})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brontix
