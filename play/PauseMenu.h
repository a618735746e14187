#pragma once
// The pause menu, scene "PauseMenu" over the play screen: resume the level or leave it.
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace brontix {

class Button;

class PauseMenu : public Behaviour {
 public:
  static constexpr const char* kScene = "PauseMenu";

  // Wiring, handed over by the scene's builder.
  Button* ResumeButton = nullptr;
  Button* QuitButton = nullptr;

  void Start() override;
  // Closes the menu, restores the time scale, then lets the timer run (it needs scale 1).
  void Resume();
  // Restores the time scale and uploads the level's results on the way to the main menu.
  void Quit();
  // The result upload; once it has failed, the menu's buttons work again.
  Routine Upload();

 private:
  bool leaving_ = false;
};

}  // namespace brontix
