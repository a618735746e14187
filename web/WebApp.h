#pragma once
// The game in a browser page: the engine with the game's scenes, steps of 1/60 s paced by the
// page's animation frames, the canvas painter, Web Audio, fetch and localStorage, the pointer
// and keys, and the shared script runner (window.brontixScript), whose frames keep their real
// pace while the page goes on drawing.
#include <sstream>
#include <string>

#include "interface/AccessMirror.h"
#include "interface/Presenter.h"
#include "interface/ScriptHost.h"
#include "platform/Engine.h"
#include "ui/BrontixGame.h"
#include "web/WebAudio.h"
#include "web/WebCanvas.h"

namespace brontix {

class WebDevice;

class WebApp : public ScriptHost {
 public:
  WebApp();
  // Settings from the page's address and storage, the device, the network, the first scene.
  // `query` is the page's search string: "?seed=7" fixes the random draws, "?hold" keeps the
  // game still until the first script runs.
  void Boot(const std::string& origin, const std::string& host, const std::string& query);
  // One animation frame of the page: the steps owed since the last one (at most mostSteps:
  // after a stall, such as a hidden tab, the game slows rather than races), then a drawing.
  // The window pixels painted, 0 for none.
  long AnimationFrame(double nowMs, int mostSteps);

  // Input, in the canvas's pixels.
  void PointerDown(float x, float y);
  void PointerUp(float x, float y);
  void Wheel(float x, float y, int notches);
  // A finger or the held mouse button (id -1), in CSS pixels from the canvas's corner, for
  // what follows drags: phase 0 down, 1 moved, 2 up; `button` as the browser numbers it.
  void Finger(long id, float x, float y, int phase, int button);
  // A key by the browser's KeyboardEvent.key; true when the game knows it.
  bool Key(const std::string& key, bool shift);
  // A key came up ("Enter", " "); empty: the page lost the keys.
  void KeyUp(const std::string& key);
  void Text(const std::string& utf8);
  // The browser's prefers-reduced-motion changed.
  void ReducedMotion(bool asked) { game_.ReducedMotionNow(engine_, asked); }
  // Whether a text input has the focus (the on-screen keyboard should show).
  bool wantsText();

  // Runs a script to its end (the page goes on between frames); its exit code, with what it
  // said in scriptOutput().
  int RunScript(const std::string& text);
  const std::string& scriptOutput() const { return scriptOutput_; }
  bool scripting() const { return scripting_; }

  // ---- ScriptHost ----
  Engine& engine() override { return engine_; }
  Presenter& presenter() override { return presenter_; }
  void StepFrame() override;
  bool Screenshot(const std::string& name, std::string* error) override;
  void SetNetwork(bool on) override;
  double RealSeconds() override;

 private:
  // The sound sources as the last step left them, once a frame: each look walks every object.
  void Sound();
  long Draw();
  // Hands the page's off-screen mirror what changed for a screen reader.
  void Mirror();
  static constexpr int kMirrorFrames = 10;

  Engine engine_;
  Presenter presenter_{engine_};
  BrontixGame game_;
  WebCanvas canvas_;
  WebAudio audio_;
  WebDevice* device_ = nullptr;
  double lastMs_ = 0;
  double owedSeconds_ = 0;
  bool textWanted_ = false;
  bool typingTaken_ = false;  // what the page was last told of WantsText
  bool scripting_ = false;
  bool holding_ = false;  // the page waits for its first script ("?hold")
  MirrorScreen mirrored_;
  std::string mirroredLanguage_;  // what the page was last told its language is
  int mirrorFrames_ = 0;
  bool inputSinceMirror_ = true;
  std::ostringstream* scriptOut_ = nullptr;
  std::string scriptOutput_;
};

}  // namespace brontix
