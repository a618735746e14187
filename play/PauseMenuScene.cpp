/*
 * Builds the pause menu as one tree: a full-screen shade, a panel on it, and a title and two
 * buttons on the panel. The PauseMenu behaviour sits on the shade and receives the two buttons,
 * whose taps it binds when it starts.
 */
#include "core/GameManager.h"
#include "play/PauseMenuScene.h"

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "play/PauseMenu.h"

namespace brontix {

namespace {
constexpr Color kInk{0.11f, 0.13f, 0.2f, 1};
constexpr Color kWhite{1, 1, 1, 1};

Button* MenuButton(Engine& e, Object* parent, const char* name, const std::string& text, float y,
                Color tint) {
  Object* b = e.Create(name, parent);
  b->rect.Place(0.5f, 0.5f, 0, y, 900, 220);
  // Left open to taps, unlike the panel's picture, since this is the area the player presses.
  b->Add<Image>("art/ui/button", tint);
  auto* button = b->Add<Button>();
  Object* label = e.Create(std::string(name) + "Text", b);
  label->rect.Stretch(20, 20, 20, 20);
  label->Add<Label>(GameManager::Shown(e, text), 100, kWhite)->bold = true;
  return button;
}
}  // namespace

void BuildPauseMenuScene(Engine& e) {
  // A full-screen shade that also swallows taps meant for the paused screen below.
  Object* menu = e.Create("PauseMenu");
  menu->rect.Stretch();
  menu->Add<Image>("", Color{0.03f, 0.04f, 0.1f, 0.6f});

  Object* panel = e.Create("PausePanel", menu);
  panel->rect.Place(0.5f, 0.5f, 0, 0, 1300, 1100);
  // Lets taps through, yet none reach the play screen here, because the shade behind covers the
  // whole screen.
  panel->Add<Image>("art/ui/panel", Color{1, 0.97f, 0.9f, 0.97f})->raycastTarget = false;

  Object* title = e.Create("PausedText", panel);
  title->rect.Place(0.5f, 1, 0, -90, 1100, 220);
  title->Add<Label>(GameManager::Shown(e, N_("Paused")), 140, kInk)->bold = true;

  // Offsets of 20 and -280 are 300 apart; with buttons 220 high that leaves 80 units between them,
  // which makes a slip from one to the other less likely.
  Button* resume = MenuButton(e, panel, "ResumeButton", N_("RESUME"), 20, Color{0.2f, 0.65f, 0.3f, 1});
  Button* quit = MenuButton(e, panel, "QuitButton", N_("QUIT"), -280, Color{0.85f, 0.3f, 0.25f, 1});

  auto* menuBehaviour = menu->Add<PauseMenu>();
  menuBehaviour->ResumeButton = resume;
  menuBehaviour->QuitButton = quit;
}

void RegisterPauseMenuScene(Engine& e) { e.RegisterScene(PauseMenu::kScene, BuildPauseMenuScene); }

}  // namespace brontix
