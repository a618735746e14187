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
  // The picture at the top of its spot with the words under it, both inside the spot.
  t->rect.Place(0.5f, 1, 0, -30, 300, 300);
  t->Add<Image>("art/ui/powerup_slow")->raycastTarget = false;
  Object* text = e.Create("PowerUpText", t.get());
  text->rect.Place(0.5f, 0, 0, -130, 600, 130);
  // Dark ink: white was lost on the light greens of the ground.
  auto* l = text->Add<Label>("", 70, Color{0.11f, 0.13f, 0.2f, 1});
  l->bold = true;
  t->Add<PowerUp>();
  return t;
}

}  // namespace brontix
