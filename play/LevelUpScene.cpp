/*
 * Builds the level-up screen: a background, two labels, the holder for the model and two buttons,
 * then the LevelUp behaviour, which is given pointers to them. The labels start without words and
 * get them from LevelUp::Start, which also switches off three of the four animators; the fourth is
 * switched off here.
 */
#include "core/GameManager.h"
#include "play/LevelUpScene.h"

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "play/LevelUp.h"

namespace brontix {

namespace {
constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};

Object* AnimatedLabel(Engine& e, Object* parent, const char* name, int size, float y,
                      const char* controller) {
  Object* o = e.Create(name, parent);
  // Both labels hang from the top edge; 260 high and 280 apart (-140 and -420), they leave 20
  // units between them.
  o->rect.Place(0.5f, 1, 0, y, 2400, 260);
  o->Add<Label>("", size, kInk)->bold = true;
  o->Add<Animator>()->controller = controller;
  return o;
}

Object* AnimatedButton(Engine& e, Object* parent, const char* name, const std::string& text,
                       float x, Color tint) {
  Object* b = e.Create(name, parent);
  b->rect.Place(0.5f, 0, x, 140, 900, 220);
  b->Add<Image>("art/ui/button", tint);
  b->Add<Button>();
  b->Add<Animator>()->controller = "PopIn";
  // The words sit on a child named after the button, "BackButtonText" for instance, kept 20 units
  // inside its edges.
  Object* label = e.Create(std::string(name) + "Text", b);
  label->rect.Stretch(20, 20, 20, 20);
  label->Add<Label>(GameManager::Shown(e, text), 96, kWhite)->bold = true;
  return b;
}
}  // namespace

void BuildLevelUpScene(Engine& e) {
  Object* screen = e.Create("LevelUpScreen");
  screen->rect.Stretch();
  screen->Add<Image>("", Color{0.98f, 0.93f, 0.8f, 1})->raycastTarget = false;

  Object* title = AnimatedLabel(e, screen, "LevelUpText", 140, -140, "Pulse");
  Object* amount = AnimatedLabel(e, screen, "LevelUpAmount", 120, -420, "Pulse");

  // Placed by the rise: its transform is moved, its rectangle frames the model.
  Object* dino = e.Create("Dinosaur", screen);
  dino->rect.Place(0.5f, 0.5f, 0, -100, 1000, 800);

  // Offsets of -500 and 500 with a width of 900 leave 100 units between the two buttons.
  Object* back = AnimatedButton(e, screen, "BackButton", N_("Back"), -500, Color{0.2f, 0.55f, 0.9f, 1});
  // The screen switches Back's animation off when it starts, but not this one: the design
  // keeps it off so the replay button comes in with Back.
  Object* replay =
      AnimatedButton(e, screen, "ReplayButton", N_("Replay"), 500, Color{0.2f, 0.65f, 0.3f, 1});
  replay->Get<Animator>()->enabled = false;

  // Added once the parts exist, as it needs their components. LevelUp tests each of these pointers
  // before use, so one left unset only loses its effect.
  auto* levelUp = screen->Add<LevelUp>();
  levelUp->Dinosaur = dino;
  levelUp->BackButton = back->Get<Button>();
  levelUp->LevelUpText = title->Get<Label>();
  levelUp->LevelText = amount->Get<Label>();
  levelUp->LevelUpTextAnim = title->Get<Animator>();
  levelUp->LevelTextAnim = amount->Get<Animator>();
  levelUp->BackAnim = back->Get<Animator>();
  levelUp->ReplayAnim = replay->Get<Animator>();
}

void RegisterLevelUpScene(Engine& e) { e.RegisterScene(LevelUp::kScene, BuildLevelUpScene); }

}  // namespace brontix
