#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/FirstScene.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {
ScriptedRandom& MakeRandom(Engine& e, uint32_t seed) {
  auto* r = new ScriptedRandom(seed);
  // Ownership moves to the engine here; the reference returned lasts only as long as the engine
  // keeps this object.
  e.SetRandom(std::unique_ptr<Random>(r));
  return *r;
}
FixedDevice& MakeDevice(Engine& e) {
  auto* d = new FixedDevice("4a7e5500-0000-4000-8000-000000000001");
  e.SetDevice(std::unique_ptr<Device>(d));
  return *d;
}
FixedWallClock& MakeWall(Engine& e) {
  auto* w = new FixedWallClock(1766448000);  // 23 December 2025, 00:00 UTC
  e.SetWallClock(std::unique_ptr<WallClock>(w));
  return *w;
}
GameManager& MakeGameManager(Engine& e) {
  // The asset root is set before the build, so that whatever the build loads can find its files.
  e.assetRoot = BRONTIX_ASSET_DIR;
  return BuildGameManager(e);
}
}  // namespace

Harness::Harness(uint32_t seed)
    : random(MakeRandom(engine, seed)),
      device(MakeDevice(engine)),
      wall(MakeWall(engine)),
      gm(MakeGameManager(engine)) {
  // The game state starts up on the first frame and asks for the splash on the second.
  engine.StepFrames(2);
}

Harness::~Harness() = default;

void Harness::Load(const std::string& scene) {
  engine.LoadScene(scene);
  engine.Step();
}

void Harness::LoadOnTop(const std::string& scene) {
  engine.LoadSceneOnTop(scene);
  engine.Step();
}

bool Harness::Until(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    engine.Step();
  }
  // The loop tests before it steps, so the result of the last step is still unchecked here. With
  // maxFrames 0 the condition is tested once and no frame runs.
  return condition();
}

bool Harness::Await(const std::function<bool()>& condition) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    engine.Step();
    // The pause gives the server real time to answer; without it the loop would rush through
    // frames while waiting.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void Harness::StubScene(const std::string& scene) {
  // The name is captured by value, because the builder runs at a later load, when the caller's
  // string may be gone.
  engine.RegisterScene(scene, [scene](Engine& e) { e.Create(scene + "Stub"); });
}

bool Harness::Shown(const std::string& name) const {
  Object* o = engine.Find(name);
  // A missing object counts as not shown and is no failure, so tests can ask about things that
  // should be absent.
  return o && o->activeInHierarchy();
}

bool Harness::Press(const std::string& name) {
  Object* o = engine.Find(name);
  if (!o) {
    ADD_FAILURE() << "no object named " << name;
    return false;
  }
  Button* b = o->Get<Button>();
  // Only a missing object is reported as a failure; one without a Button just gives false.
  return b && b->Press();
}

void Harness::Type(const std::string& name, const std::string& text) {
  Object* o = engine.Find(name);
  TextInput* in = o ? o->Get<TextInput>() : nullptr;
  if (!in) {
    ADD_FAILURE() << "no text input named " << name;
    return;
  }
  in->SetText(text);
}

namespace {
Label* LabelOf(const Engine& e, const std::string& name) {
  Object* o = e.Find(name);
  if (!o) return nullptr;
  if (Label* l = o->Get<Label>()) return l;
  auto under = o->GetInChildren<Label>(true);
  return under.empty() ? nullptr : under.front();
}
}  // namespace

std::string Harness::Text(const std::string& name) const {
  Label* l = LabelOf(engine, name);
  if (!l) {
    ADD_FAILURE() << "no label named " << name;
    // ADD_FAILURE doesn't stop the test, so an empty text is returned to carry on with.
    return {};
  }
  return l->text;
}

Color Harness::TextColor(const std::string& name) const {
  Label* l = LabelOf(engine, name);
  if (!l) {
    ADD_FAILURE() << "no label named " << name;
    return {};
  }
  return l->color;
}

}  // namespace brontix
