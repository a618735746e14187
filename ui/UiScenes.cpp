#include "ui/UiScenes.h"

#include "core/CoreScenes.h"
#include "platform/Engine.h"
#include "platform/SpriteShatter.h"
#include "play/GameScene.h"
#include "ui/CameraCensorship.h"
#include "ui/Circus.h"
#include "ui/SettingsButton.h"

namespace brontix {

void RegisterUiScenes(Engine& engine) {
  // The logo breaks apart under the tap that leaves the splash (and a right click mends it).
  engine.RegisterScene("SplashScreen", [](Engine& e) {
    BuildSplashScene(e);
    if (Object* logo = e.Find("SplashLogo")) {
      logo->Add<SpriteShatter>();
      logo->Add<Circus>();
    }
  });
  engine.RegisterScene("MainMenu", BuildMainMenu);
  engine.RegisterScene("SettingsScreen", BuildSettingsScreen);
  engine.RegisterScene("ClassDialog", BuildClassDialog);
  engine.RegisterScene("BlockedDialog", BuildBlockedDialog);
  engine.RegisterScene("AccessPage", BuildAccessPage);
  // The play screen cannot reach this folder, so its pause button gets its behaviour here.
  engine.RegisterScene(kGameScene, [](Engine& e) {
    BuildGameScene(e);
    if (Object* pause = e.Find("PauseButton")) pause->Add<SettingsButton>();
    // The level comes into view out of a mosaic: the camera starts veiled and clears at once.
    Object* camera = e.Create("MainCamera");
    camera->rect.Stretch();
    auto* surface = camera->Add<SurfaceRenderer>();
    surface->material = e.LoadMaterial(CameraCensorship::kMosaicMaterial);
    auto* censor = camera->Add<CameraCensorship>();
    surface->material->vectors[CameraCensorship::kCellSize] = {censor->finalCellSize, censor->finalCellSize, 0, 0};
    surface->enabled = true;
    censor->fadeToggle = false;
    censor->test = true;
  });
}

}  // namespace brontix
