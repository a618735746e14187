#include "ui/UiScenes.h"

#include "platform/Engine.h"
#include "play/GameScene.h"
#include "ui/SettingsButton.h"

namespace brontix {

void RegisterUiScenes(Engine& engine) {
  engine.RegisterScene("MainMenu", BuildMainMenu);
  engine.RegisterScene("SettingsScreen", BuildSettingsScreen);
  engine.RegisterScene("ClassDialog", BuildClassDialog);
  // The play screen cannot reach this folder, so its pause button gets its behaviour here.
  engine.RegisterScene(kGameScene, [](Engine& e) {
    BuildGameScene(e);
    if (Object* pause = e.Find("PauseButton")) pause->Add<SettingsButton>();
  });
}

}  // namespace brontix
