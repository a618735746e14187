#pragma once
// What a script needs from the running program: frames, screenshots, the network switch and
// the real time that until-* commands are timed by.
#include <string>
#include <vector>

namespace brontix {

class Engine;
class Presenter;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  // What the player sees and taps.
  virtual Presenter& presenter() = 0;
  // One frame of the game (and, in a window, one drawn frame).
  virtual void StepFrame() = 0;
  // Writes the current screen as a PNG; false and *error on failure.
  virtual bool Screenshot(const std::string& file, std::string* error) = 0;
  virtual void SetNetwork(bool on) = 0;
  // Seconds of real time since some fixed moment.
  virtual double RealSeconds() = 0;
  // True when the player asked to quit (the window was closed).
  virtual bool QuitRequested() { return false; }
  // The clips started since the last call, where sound is only logged (headless); else none.
  virtual std::vector<std::string> TakeHeard() { return {}; }
};

}  // namespace brontix
