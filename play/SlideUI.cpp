#include "play/SlideUI.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/Calculator.h"

namespace brontix {

namespace {
void SetText(Object* panel, const char* name, const std::string& text) {
  Object* o = panel ? panel->FindChild(name) : nullptr;
  if (auto* l = o ? o->Get<Label>() : nullptr) l->text = text;
}
}  // namespace

std::string SlideUI::RecordLine(const Level& level) {
  if (level.userid && *level.userid == GameManager::kOfficialCreator) return "";
  // Only what there is to tell: no empty name, no record of a level nobody has played.
  const std::string name = level.topscore.name.value_or("");
  std::string line;
  if (!name.empty() && level.topscore.score > 0)
    line = "Top scorer: " + name + " (" + std::to_string(level.topscore.score) + ")";
  if (level.playcount > 0) line += (line.empty() ? "Times played: " : " and times played: ") + std::to_string(level.playcount);
  return line;
}

std::string SlideUI::NameLine(const Level& level) {
  const std::string name = level.levelname.value_or(""), by = level.playername.value_or("");
  if (name.empty()) return by.empty() ? "" : "A level by " + by;
  return by.empty() ? name : name + " by " + by;
}

void SlideUI::Start() {
  GameManager* gm = GameManager::Instance(engine());
  Level level = gm ? gm->CurrentLevel : Level{};
  Object* panel = owner().FindChild("SlidePanel");
  SetText(panel, "LevelNameText", NameLine(level));
  SetText(panel, "LevelDescriptionText", level.leveldescription.value_or(""));
  SetText(panel, "StatsText", RecordLine(level));
  if (auto* anim = panel ? panel->Get<Animator>() : nullptr) anim->enabled = true;
  if (auto* button = owner().Get<Button>()) button->AddListener([this] { Dismiss(); });
  StartRoutine(Slide());
}

Routine SlideUI::Slide() {
  Image* img = owner().Get<Image>();
  Color c = img ? img->color : Color{};
  for (int a = 0; a < 90; a += 5) {
    if (img) img->color = Color{c.r, c.g, c.b, static_cast<float>(a) / 100.0f};
    co_await WaitSeconds(0.001);
  }
  co_await WaitSeconds(kShownSeconds);
  Object* panel = owner().FindChild("SlidePanel");
  if (auto* anim = panel ? panel->Get<Animator>() : nullptr)
    if (Animations.size() > 1) anim->controller = Animations[1];
  for (int a = 0; a < 90; a += 2) {
    if (img) img->color = Color{c.r, c.g, c.b, 0.9f - static_cast<float>(a) / 100.0f};
    co_await WaitSeconds(0.001);
  }
  Leave();
}

void SlideUI::Dismiss() {
  StopAllRoutines();
  Leave();
}

void SlideUI::Leave() {
  if (gone_) return;
  gone_ = true;
  if (auto* calc = CalculatorRef.get()) calc->Initialise();
  engine().Destroy(&owner());
}

}  // namespace brontix
