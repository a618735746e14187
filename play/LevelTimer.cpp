#include "play/LevelTimer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/AccessArrangements.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Media.h"
#include "play/Lives.h"
#include "play/Problem.h"
#include "play/ReadAloud.h"

namespace brontix {

std::vector<Color> LevelTimer::DefaultColors() {
  std::vector<Color> c;
  for (int i = 0; i < 10; ++i) {
    float t = static_cast<float>(i) / 9;
    c.push_back({0.25f + 0.7f * t, 0.8f - 0.6f * t, 0.3f - 0.1f * t, 1});
  }
  return c;
}

void LevelTimer::Start() { Init(); }

void LevelTimer::Init() {
  if (ready_) return;
  ready_ = true;
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  nSeconds = static_cast<float>(gm->CurrentLevel.problemtime);
  const AccessArrangements& access = gm->Access();
  TimeAlert = access.timeAlert;
  TimeFactor = access.TimeFactor();
  Stepped = access.calmMotion;
  BarContainer = &owner();
  Bar = owner().FindDescendant("ProgressBar");
  if (Bar) BarSize = Bar->rect.sizeDelta.x;
  if (ProgressColors.size() < 10) {
    e.log().Write("LevelTimer: fewer than 10 bar colours, using the default ones");
    ProgressColors = DefaultColors();
  }
}

void LevelTimer::Reset(bool isCorrect) {
  Init();
  Engine& e = engine();
  std::ostringstream line;
  line << "LevelTimer nSeconds " << nSeconds;
  e.log().Write(line.str());

  if (SpeedUpTimerInPlay && isCorrect && !isPaused) {
    if (nSeconds > kShortest) {
      nSeconds = nSeconds * kShrink;
    } else if (!Pulsing) {
      if (auto* problem = ProblemRef.get()) problem->PulseText();
      Pulsing = true;
    }
  }

  Running.Stop();
  // A level without time per problem (0, or a nonsense negative value) ends at once.
  if (nSeconds > 0) {
    if (Bar) Bar->rect.sizeDelta = {BarSize, 0};
    barLeft = BarSize;
    Running = StartRoutine(ResetTimer());
  } else if (auto* lives = LivesRef.get()) {
    lives->GameOver();
  }
}

Routine LevelTimer::ResetTimer() {
  nTicks = static_cast<int>(std::lround(std::trunc(nSeconds) * kStepsPerSecond * TimeFactor));
  sizeAdj = nTicks > 0 ? BarSize / static_cast<float>(nTicks) : BarSize;
  tick = 0;
  interval = 0;
  if (tick >= nTicks) {
    // Under a second per problem: out of time at once. The time-out brings a new problem whose
    // countdown would time out again inside this call, so it waits for the next frame.
    co_await NextFrame();
    DoTimeOut();
    co_return;
  }
  co_await WaitSeconds(interval);
  for (;;) {
    if (isPaused) {
      co_await NextFrame();
      continue;
    }
    if (Bar) {
      barLeft -= sizeAdj;
      float width = barLeft;
      // The steps of the whole seconds still left, so the bar jumps once a second.
      if (Stepped && nTicks > 0)
        width = std::min(BarSize, sizeAdj * kStepsPerSecond *
                                      std::ceil(static_cast<float>(nTicks - tick - 1) / static_cast<float>(kStepsPerSecond)));
      Bar->rect.sizeDelta.x = width;
      int k = static_cast<int>(width / BarSize * 10);
      int index = 9 - k;
      if (index < 0) index = 0;
      if (index > 9) index = 9;
      if (auto* img = Bar->Get<Image>()) img->color = ProgressColors[static_cast<size_t>(index)];
    }
    ++tick;
    if (TimeAlert && nTicks - tick == kAlertSteps)
      if (auto* alert = engine().Find<SoundSource>("TimeAlert")) alert->Play();
    if (tick >= nTicks) {
      DoTimeOut();
      co_return;
    }
    co_await WaitSeconds(0);
  }
}

void LevelTimer::DoTimeOut() {
  auto* problem = ProblemRef.get();
  // The answer being judged brings the next problem and restarts the countdown itself.
  if (problem && problem->isValidating) return;
  // Out of time counts as a miss: the child hears the answer before the next question.
  if (problem && !problem->D.empty())
    if (auto* voice = engine().FindComponent<ReadAloud>()) voice->SayTimeUp(problem->C);
  if (problem) problem->InitialiseProblem();
  if (auto* lives = LivesRef.get()) lives->ReduceLives();
}

void LevelTimer::Pause() { isPaused = true; }

void LevelTimer::UnPause() {
  // SlowDown pauses the countdown as well, and a call made while the clock is slowed must not end
  // that pause early.
  if (engine().clock().timeScale() == 1) isPaused = false;
}

void LevelTimer::AddTime() { StartRoutine(SlowDown()); }

Routine LevelTimer::SlowDown() {
  Engine& e = engine();
  e.clock().SetTimeScale(kSlowScale);
  if (Bar)
    if (auto* img = Bar->Get<Image>()) img->color = ProgressColors[0];
  if (auto* music = MusicRef.get()) music->pitch = kSlowPitch;
  isPaused = true;

  co_await WaitSeconds(kSlowSeconds);

  if (auto* music = MusicRef.get()) music->pitch = 1;
  e.clock().SetTimeScale(1);
  isPaused = false;
}

void LevelTimer::Kill() {
  StopAllRoutines();
  engine().Destroy(&owner());
}

}  // namespace brontix
