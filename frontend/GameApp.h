#pragma once
// The `brontix` program: the engine running a game, a window (or none), input, sound, the
// fixed 60 Hz frame step and the script runner. Run() returns the process's exit code.
#include <memory>
#include <string>
#include <vector>

#include "frontend/FramePacer.h"
#include "frontend/LaunchOptions.h"
#include "interface/Presenter.h"
#include "interface/ScriptHost.h"
#include "platform/Engine.h"

struct SDL_Window;
union SDL_Event;

namespace brontix {

class AudioPlayer;
class GameDefinition;
class OffscreenCanvas;
class SwitchableDevice;
class SwitchableHttp;
class WindowCanvas;

class GameApp : public ScriptHost {
 public:
  GameApp(LaunchOptions options, GameDefinition& game);
  ~GameApp() override;

  int Run();

  // ---- ScriptHost ----
  Engine& engine() override { return engine_; }
  Presenter& presenter() override { return presenter_; }
  void StepFrame() override;
  bool Screenshot(const std::string& file, std::string* error) override;
  void SetNetwork(bool on) override;
  double RealSeconds() override;
  bool QuitRequested() override { return quit_; }
  std::vector<std::string> TakeHeard() override;

  // The folder pictures and sounds come from: --assets, else this source tree's, else ./assets.
  static std::string AssetRoot(const std::string& flag);
  // Whether a folder holds the game's assets (its art at least).
  static bool HoldsAssets(const std::string& root);

 private:
  bool OpenWindow();
  void Boot();
  void AfterStep();
  // Draws what changed; false when the window already showed it.
  bool Draw();
  // Draws after `steps` steps, but only every few steps once nothing new was drawn for a while.
  void DrawWhenDue(int steps);
  // Whether the window is drawn only now and then (nothing new for a while).
  bool Quiet() const;
  void PumpEvents();
  void HandleEvent(const SDL_Event& ev);
  void ShowAssetsMissing();
  // Fingers and buttons into the engine's pointer state.
  void FeedPointer(const SDL_Event& ev);
  int RunInteractive();

  LaunchOptions options_;
  GameDefinition& game_;
  Engine engine_;
  Presenter presenter_;
  SwitchableDevice* device_ = nullptr;
  SwitchableHttp* http_ = nullptr;
  bool pacedLast_ = false;
  std::string assetRoot_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowCanvas> canvas_;
  std::unique_ptr<FramePacer> pacer_;  // script frames in real time
  std::unique_ptr<OffscreenCanvas> offscreen_;
  std::unique_ptr<AudioPlayer> audio_;
  std::string lastScenes_;
  int sceneShots_ = 0;
  bool textInputOn_ = false;
  bool quit_ = false;
  bool noFontSaid_ = false;
  int quiet_ = 0;    // steps since something new was drawn
  int skipped_ = 0;  // steps not drawn since the last drawing
};

}  // namespace brontix
