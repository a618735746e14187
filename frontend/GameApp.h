#pragma once
// The `brontix` program: the engine with the game's scenes, a window (or none), input, sound,
// the fixed 60 Hz frame step and the script runner. Run() returns the process's exit code.
#include <memory>
#include <string>
#include <vector>

#include "frontend/Animations.h"
#include "frontend/DrawList.h"
#include "frontend/FramePacer.h"
#include "frontend/InputRouter.h"
#include "core/Settings.h"
#include "frontend/LaunchOptions.h"
#include "frontend/ScriptHost.h"
#include "platform/Engine.h"

struct SDL_Window;
union SDL_Event;

namespace brontix {

class AudioPlayer;
class OffscreenCanvas;
class SwitchableDevice;
class WindowCanvas;

class GameApp : public ScriptHost {
 public:
  explicit GameApp(LaunchOptions options);
  ~GameApp() override;

  int Run();

  // ---- ScriptHost ----
  Engine& engine() override { return engine_; }
  void StepFrame() override;
  bool Screenshot(const std::string& file, std::string* error) override;
  void SetNetwork(bool on) override;
  double RealSeconds() override;
  bool QuitRequested() override { return quit_; }

  // The folder pictures and sounds come from: --assets, else this source tree's, else ./assets.
  static std::string AssetRoot(const std::string& flag);
  // Whether a folder holds the game's assets (its art at least).
  static bool HoldsAssets(const std::string& root);

 private:
  bool OpenWindow();
  void Boot();
  void AfterStep();
  void Draw();
  void PumpEvents();
  void HandleEvent(const SDL_Event& ev);
  void ShowAssetsMissing();
  // Fingers and buttons into the engine's pointer state.
  void FeedPointer(const SDL_Event& ev);
  int RunInteractive();

  LaunchOptions options_;
  Settings settings_;
  Engine engine_;
  SwitchableDevice* device_ = nullptr;
  std::string assetRoot_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowCanvas> canvas_;
  std::unique_ptr<FramePacer> pacer_;  // script frames in real time
  std::unique_ptr<OffscreenCanvas> offscreen_;
  std::unique_ptr<AudioPlayer> audio_;
  Animations animations_;
  InputRouter input_;
  std::vector<DrawItem> drawn_;  // what the player sees, for pointer hits
  std::string lastScenes_;
  int sceneShots_ = 0;
  bool textInputOn_ = false;
  bool quit_ = false;
  bool noFontSaid_ = false;
  bool deviceKept_ = true;
};

}  // namespace brontix
