#include "ui/UiScenes.h"

#include "platform/Engine.h"
#if __has_include("play/GameScene.h")
#include "play/GameScene.h"
#include "ui/SettingsButton.h"
#define BRONTIX_HAS_GAME_SCENE 1
#endif

namespace brontix {

void RegisterUiScenes(Engine& engine) {
  engine.RegisterScene("MainMenu", BuildMainMenu);
  engine.RegisterScene("SettingsScreen", BuildSettingsScreen);
#ifdef BRONTIX_HAS_GAME_SCENE
  // The play screen cannot reach this folder, so its pause button gets its behaviour here.
  engine.RegisterScene(kGameScene, [](Engine& e) {
    BuildGameScene(e);
    if (Object* pause = e.Find("PauseButton")) pause->Add<SettingsButton>();
  });
#endif
}

}  // namespace brontix
