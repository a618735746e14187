/*
 * Lets the answer time be stepped along a row of ten places: 2 to 10 seconds at places 0 to 8, and
 * no limit, stored as 0, at place 9. A button calls Change, which reads the time from the fact
 * cache, moves it with Step, stores it and has Refresh redraw the label. The cache holds
 * milliseconds, the row whole seconds.
 */
#include "ui/FluencySetting.h"

#include <algorithm>

#include "core/FactCache.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "profiles/SceneKit.h"
#include "core/GameManager.h"

namespace brontix {

namespace {
// No limit sits past 10 s: the calmest end of the row.
int Place(int seconds) { return seconds == 0 ? 9 : seconds - 2; }
int FromPlace(int place) { return place == 9 ? 0 : place + 2; }
}  // namespace

// Clamping the place stops the row at both ends: 10 s and one more gives place 9, no limit; no
// limit and one less gives 10 s; 2 s and one less stays 2 s.
int FluencySetting::Step(int seconds, int by) { return FromPlace(std::clamp(Place(seconds) + by, 0, 9)); }

std::string FluencySetting::Text(int seconds, const GameManager* gm) {
  // TRANSLATORS: the longest time a right answer may take, in seconds, on a small label.
  return seconds == 0 ? TrOr(gm, "No limit") : TrOr(gm, "{n} s", {{"n", std::to_string(seconds)}});
}

void FluencySetting::Start() {
  Engine& e = engine();
  // Each listener keeps its own copy of by, since the loop's variable is gone when the button is
  // pressed.
  for (auto [name, by] : {std::pair{"FluencyLess", -1}, std::pair{"FluencyMore", 1}})
    if (Object* o = e.Find(name))
      if (auto* b = o->Get<Button>()) b->AddListener([this, by = by] { Change(by); });
  Refresh();
}

void FluencySetting::Change(int by) {
  FactCache* cache = FactCache::Of(engine());
  if (!cache) return;
  cache->SetFluency(Step(cache->Book().fluencyMs / 1000, by));
  Refresh();
}

void FluencySetting::Refresh() {
  FactCache* cache = FactCache::Of(engine());
  Object* value = engine().Find("FluencyValue");
  if (!cache || !value) return;
  if (auto* l = value->Get<Label>()) l->text = Text(cache->Book().fluencyMs / 1000, GameManager::Instance(engine()));
}

void BuildFluencySetting(Engine& e, Object* card, float top) {
  Object* label = MakeText(e, "FluencyLabel", card, N_("Answer time"), 90, palette::kInk, true);
  label->rect.Place(0, 1, 100, top, 1000, 130);
  label->Get<Label>()->align = TextAlign::Left;
  Object* note = MakeText(e, "FluencyHint", card, N_("How quick a right answer should be"), 54);
  note->rect.Place(0, 1, 100, top - 130, 1000, 150);
  note->Get<Label>()->align = TextAlign::Left;
  MakeButton(e, "FluencyLess", card, "-", palette::kSky, 110)->rect.Place(1, 1, -680, top, 200, 200);
  MakeText(e, "FluencyValue", card, "", 80, palette::kInk, true)->rect.Place(1, 1, -320, top - 35, 340, 130);
  MakeButton(e, "FluencyMore", card, "+", palette::kSky, 110)->rect.Place(1, 1, -100, top, 200, 200);
  // Start finds the buttons by the names given above, so the two must change together.
  card->Add<FluencySetting>();
}

}  // namespace brontix
