#include "play/Lives.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "play/LevelTimer.h"
#include "play/Roar.h"

namespace brontix {

std::shared_ptr<Object> Lives::MakeLifeTemplate(Engine& e) {
  auto t = e.CreateTemplate("Life");
  t->rect.sizeDelta = {170, 170};
  auto* img = t->Add<Image>("art/ui/life");
  img->preserveAspect = true;
  img->raycastTarget = false;
  return t;
}

void Lives::Start() { Init(); }

void Lives::Init() {
  if (ready_) return;
  ready_ = true;
  Engine& e = engine();
  if (TapText) TapText->SetActive(false);
  if (GameOverPanel) {
    if (auto* img = GameOverPanel->Get<Image>()) img->color.a = 0;
    GameOverPanel->SetActive(false);
  }
  if (!Life) Life = MakeLifeTemplate(e);
  InitialiseLives();
}

void Lives::InitialiseLives() {
  int n = GameManager::Instance(engine())->CurrentLevel.lives;
  for (int i = 0; i < n; ++i) LifeArray.push_back(engine().Instantiate(*Life, &owner())->ref());
}

void Lives::ReduceLives() {
  Init();
  // Icons removed by anything else are no lives.
  std::erase_if(LifeArray, [](const Ref<Object>& r) { return !r.get(); });
  // A level that starts with no life has nothing to lose; it ends like any other.
  if (LifeArray.empty()) {
    if (!Running.running()) GameOver();
    return;
  }
  engine().Destroy(LifeArray.back().get());
  LifeArray.pop_back();
  if (LifeArray.empty()) GameOver();
}

void Lives::AddLife() {
  Init();
  std::erase_if(LifeArray, [](const Ref<Object>& r) { return !r.get(); });
  if (static_cast<int>(LifeArray.size()) >= kMaxFromPowerUps) return;
  LifeArray.push_back(engine().Instantiate(*Life, &owner())->ref());
}

void Lives::GameOver() {
  Init();
  // One sequence at a time: a second start would bind Quit twice and restart the fade.
  if (Running.running() || quitting_) return;
  Running = StartRoutine(GameOverRoutine());
}

void Lives::InterruptGameOver() { GameOver(); }

Routine Lives::GameOverRoutine() {
  if (GameOverPanel) GameOverPanel->SetActive(true);
  if (auto* timer = Live(TimerRef)) timer->Kill();
  // Game over roars in focus mode too.
  if (auto* roar = RoarRef.get()) roar->ROAR(0);
  Image* panel = GameOverPanel ? GameOverPanel->Get<Image>() : nullptr;
  Color colour = panel ? panel->color : Color{};
  float a = 0;
  co_await WaitSeconds(kFadeStep);
  for (;;) {
    if (a > kPromptAlpha && TapText && !TapText->activeSelf()) {
      TapText->SetActive(true);
      // Bound only now: a tap before the prompt does nothing.
      if (auto* button = GameOverPanel ? GameOverPanel->Get<Button>() : nullptr)
        button->AddListener([self = owner().GetRef<Lives>()] {
          if (Lives* l = self.get()) l->Quit();
        });
    }
    if (panel) panel->color = Color{colour.r, colour.g, colour.b, a};
    a = a + kAlphaStep;
    if (!(a < 1)) break;
    co_await WaitSeconds(kFadeStep);
  }
  co_await WaitSeconds(kFinalWait);
}

void Lives::Quit() {
  // A second tap while the upload runs must not start another one.
  if (quitting_) return;
  quitting_ = true;
  Running.Stop();
  engine().clock().SetTimeScale(1);
  StartRoutine(Upload());
}

Routine Lives::Upload() {
  GameManager* gm = GameManager::Instance(engine());
  RoutineHandle upload = gm->StartRoutine(gm->StateUpload("MainMenu"));
  co_await WaitEnded(upload);
  // A saved result replaces this screen before the next frame; still here, the save failed
  // and the player is asked to try again, so the panel must take another tap.
  co_await NextFrame();
  quitting_ = false;
}

}  // namespace brontix
