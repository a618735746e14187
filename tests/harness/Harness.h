#pragma once
// A headless game for tests: the game state booted with its design values, a scripted random
// source, a device and a wall clock set by hand; frames and game seconds stepped on demand;
// buttons pressed, inputs typed and labels read by object name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/Color.h"
#include "platform/Engine.h"

namespace brontix {

class Harness {
 public:
  explicit Harness(uint32_t seed = 1);
  ~Harness();

  Engine engine;
  ScriptedRandom& random;
  FixedDevice& device;
  FixedWallClock& wall;
  GameManager& gm;

  // Loads a scene replacing the others and steps one frame, so it is built and started.
  void Load(const std::string& scene);
  // Loads a scene on top and steps one frame.
  void LoadOnTop(const std::string& scene);
  void Frames(int n) { engine.StepFrames(n); }
  void Seconds(double s) { engine.StepSeconds(s); }
  // Steps frames until the condition holds, at most maxFrames; true when it held.
  bool Until(const std::function<bool()>& condition, int maxFrames = 600);
  // For replies that take real time (a real server): steps frames with real time between them
  // until the condition holds; false after 10 s.
  bool Await(const std::function<bool()>& condition);

  Object* Find(const std::string& name) const { return engine.Find(name); }
  bool Shown(const std::string& name) const;
  // Presses the button on the named object; false when there is none, hidden or not pressable.
  bool Press(const std::string& name);
  // Types into the text input on the named object (its change handlers run).
  void Type(const std::string& name, const std::string& text);
  // The text of the label on the named object, or of the first label under it.
  std::string Text(const std::string& name) const;
  Color TextColor(const std::string& name) const;
  std::vector<Object*> Tagged(const std::string& tag) const { return engine.FindShownWithTag(tag); }
  std::string Scene() const { return engine.MainScene(); }
  // Registers a stand-in for a neighbouring screen: its only object is "<scene>Stub".
  void StubScene(const std::string& scene);
};

}  // namespace brontix
