/*
 * Shows the current level's name, description and record on a panel before play goes on to the
 * calculator. Start fills the labels and starts Slide, which fades the image in, holds it and
 * fades it out, while a button press cuts this short through Dismiss. Both ways end in Leave,
 * which initialises the calculator and destroys the owning object.
 */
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

// A top scorer needs both a name and a score above 0. With a score of 0 and 12 plays the line is
// "Times played: 12"; with no plays either, it is empty.
std::string SlideUI::RecordLine(const Level& level, const GameManager* gm) {
  if (level.userid && *level.userid == GameManager::kOfficialCreator) return "";
  // Only what there is to tell: no empty name, no record of a level nobody has played.
  const std::string name = level.topscore.name.value_or("");
  std::string line;
  const std::string plays = std::to_string(level.playcount);
  if (!name.empty() && level.topscore.score > 0) {
    const std::string score = std::to_string(level.topscore.score);
    if (level.playcount > 0)
      // TRANSLATORS: {name} is the best player of the level, {score} their score, {plays} how often it was played.
      return TrOr(gm, "Top scorer: {name} ({score}) and times played: {plays}",
                  {{"name", name}, {"score", score}, {"plays", plays}});
    return TrOr(gm, "Top scorer: {name} ({score})", {{"name", name}, {"score", score}});
  }
  if (level.playcount > 0) line = TrOr(gm, "Times played: {plays}", {{"plays", plays}});
  return line;
}

std::string SlideUI::NameLine(const Level& level, const GameManager* gm) {
  const std::string name = gm ? gm->LevelName(level) : level.levelname.value_or(""), by = level.playername.value_or("");
  if (name.empty()) return by.empty() ? "" : TrOr(gm, "A level by {player}", {{"player", by}});
  // TRANSLATORS: {level} is a level's name and {player} the player who made it.
  return by.empty() ? name : TrOr(gm, "{level} by {player}", {{"level", name}, {"player", by}});
}

void SlideUI::Start() {
  GameManager* gm = GameManager::Instance(engine());
  Level level = gm ? gm->CurrentLevel : Level{};
  Object* panel = owner().FindChild("SlidePanel");
  SetText(panel, "LevelNameText", NameLine(level, gm));
  SetText(panel, "LevelDescriptionText", gm ? gm->LevelDescription(level) : level.leveldescription.value_or(""));
  SetText(panel, "StatsText", RecordLine(level, gm));
  if (auto* anim = panel ? panel->Get<Animator>() : nullptr) anim->enabled = true;
  if (auto* button = owner().Get<Button>()) button->AddListener([this] { Dismiss(); });
  StartRoutine(Slide());
}

Routine SlideUI::Slide() {
  Image* img = owner().Get<Image>();
  Color c = img ? img->color : Color{};
  // Opacity climbs from 0 to 0.85 in steps of 0.05, keeping the image's own red, green and blue.
  for (int a = 0; a < 90; a += 5) {
    if (img) img->color = Color{c.r, c.g, c.b, static_cast<float>(a) / 100.0f};
    co_await WaitSeconds(0.001);
  }
  co_await WaitSeconds(kShownSeconds);
  Object* panel = owner().FindChild("SlidePanel");
  if (auto* anim = panel ? panel->Get<Animator>() : nullptr)
    if (Animations.size() > 1) anim->controller = Animations[1];
  // Opacity falls from 0.9 to 0.02 in 45 steps, while the second animation, if there is one, plays
  // on the panel.
  for (int a = 0; a < 90; a += 2) {
    if (img) img->color = Color{c.r, c.g, c.b, 0.9f - static_cast<float>(a) / 100.0f};
    co_await WaitSeconds(0.001);
  }
  Leave();
}

void SlideUI::Dismiss() {
  // Slide is stopped first so that it does not go on fading while the object is being removed.
  StopAllRoutines();
  Leave();
}

void SlideUI::Leave() {
  // Guards against a second call, which would initialise the calculator again.
  if (gone_) return;
  gone_ = true;
  if (auto* calc = CalculatorRef.get()) calc->Initialise();
  engine().Destroy(&owner());
}

}  // namespace brontix
