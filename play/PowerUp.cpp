#include "play/PowerUp.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"
#include "play/LevelTimer.h"
#include "play/Lives.h"
#include "play/Score.h"

namespace brontix {

void PowerUp::Start() {
  RB = owner().Get<Body2D>();
  // One ordinary force for one physics step: the body then drifts and falls on its own.
  if (RB) RB->AddForce({kPush, 0});
  Object* self = &owner();
  Ref<Object> me = self->ref();
  Invoke([me] {
    if (Object* o = me.get()) o->engine().Destroy(o);
  }, Lifetime);
}

void PowerUp::SetPowerUp(int index) {
  Engine& e = engine();
  if (index < 0 || index > 2) {
    e.log().Write("PowerUp: no kind " + std::to_string(index));
    return;
  }
  kind = index;
  size_t i = static_cast<size_t>(index);
  if (auto* img = owner().Get<Image>()) img->picture = PowerUpSprites[i];
  if (Object* text = owner().FindChild("PowerUpText"))
    if (auto* l = text->Get<Label>()) l->text = GameManager::Shown(engine(), PowerUpDescriptions[i]);

  switch (index) {
    case SlowDown:
      if (auto* timer = Live(TimerRef)) timer->AddTime();
      break;
    case ExtraLife:
      if (auto* lives = LivesRef.get()) {
        // With every egg already there the reward is nothing: say so rather than promise a life.
        if (static_cast<int>(lives->LifeArray.size()) >= Lives::kMaxFromPowerUps)
          if (Object* text = owner().FindChild("PowerUpText"))
            if (auto* l = text->Get<Label>()) l->text = GameManager::Shown(engine(), kLivesFullText);
        lives->AddLife();
      }
      break;
    case Bonus:
      if (auto* score = ScoreRef.get()) score->AdjustScore(kBonusPoints);
      break;
  }
}

std::shared_ptr<Object> PowerUp::MakeTemplate(Engine& e) {
  auto t = e.CreateTemplate("PowerUp");
  t->rect.Place(0.5f, 0.5f, 0, 0, 320, 320);
  t->Add<Image>("art/ui/powerup_slow")->raycastTarget = false;
  auto* body = t->Add<Body2D>();
  body->gravityScale = 0.3f;
  body->drag = 0.5f;
  Object* text = e.Create("PowerUpText", t.get());
  text->rect.Place(0.5f, 0, 0, -90, 700, 120);
  // Dark ink: white was lost on the light greens it drifts over.
  auto* l = text->Add<Label>("", 70, Color{0.11f, 0.13f, 0.2f, 1});
  l->bold = true;
  t->Add<PowerUp>();
  return t;
}

}  // namespace brontix
