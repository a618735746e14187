#pragma once
// The engine: the object tree, scenes, the frame step, and the services a game reads
// (clock, random, device, wall clock, log, HTTP). One Engine is one running game; tests make
// as many as they like. Nothing here knows a game rule.
//
// One frame (Step):
//  1. queued scene loads and unloads are applied, in order (so they land between frames);
//  2. the clock advances one frame; the HTTP client is polled;
//  3. behaviours not yet started and shown get Start();
//  4. shown, enabled, started behaviours get Update(), in the order they were added;
//  5. routines resume where their waits are over;
//  6. objects destroyed during the frame are flushed (OnDestroy, routines stopped, removed).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dates.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Pointer.h"
#include "platform/Random.h"
#include "platform/Surface.h"

namespace brontix {

class Behaviour;

// Builds a scene's top-level objects with Engine::Create.
using SceneBuilder = std::function<void(Engine&)>;

// A queued scene load: done once it has been applied between frames.
struct SceneLoad {
  std::string scene;
  bool done = false;
};

class Engine {
 public:
  static constexpr const char* kKeptScene = "DontDestroyOnLoad";

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- Objects ----
  // A live object, top level of the scene being built (or of the kept objects) or under parent.
  Object* Create(std::string name, Object* parent = nullptr);
  // A template: detached from the tree, never started; copy it with Instantiate.
  std::shared_ptr<Object> CreateTemplate(std::string name);
  // A deep copy of an object (its components cloned) under parent, or at top level.
  Object* Instantiate(const Object& original, Object* parent = nullptr);
  // Told of each copy Instantiate makes (rows added to a built screen).
  std::function<void(Engine&, Object&)> instantiated;
  // Destroys the object and everything under it at the end of the frame.
  void Destroy(Object* o);
  // The first object of that name, shown or not, in tree order.
  Object* Find(std::string_view name) const;
  // The component of type T on the first object of that name, or null.
  template <class T>
  T* Find(std::string_view name) const {
    Object* o = Find(name);
    return o ? o->Get<T>() : nullptr;
  }
  // Every shown object carrying the tag, in tree order.
  std::vector<Object*> FindShownWithTag(std::string_view tag) const;
  // The first component of type T on any live object.
  template <class T>
  T* FindComponent() const {
    for (auto& r : roots_)
      if (!r->destroyed())
        for (T* t : r->GetInChildren<T>(true)) return t;
    return nullptr;
  }
  // Keeps a top-level object when a scene load replaces the others.
  void KeepAcrossLoads(Object* o);
  const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }

  // ---- Scenes ----
  void RegisterScene(std::string name, SceneBuilder builder);
  // Runs after every scene's builder, while its objects are still the ones being built: a
  // finishing touch the same for every scene.
  std::function<void(Engine&, const std::string& scene)> sceneBuilt;
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Replaces every scene (kept objects stay) between frames.
  std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
  // Adds a scene on top of the others between frames; the result says when it is done.
  std::shared_ptr<SceneLoad> LoadSceneOnTop(const std::string& name);
  // Removes a scene's objects between frames.
  void UnloadScene(const std::string& name);
  bool IsSceneLoaded(const std::string& name) const;
  // Loaded scenes, oldest first (not counting kept objects).
  std::vector<std::string> LoadedScenes() const;
  // The first loaded scene (the main one), or empty.
  std::string MainScene() const;
  // The main scene once the queued loads are applied: the last one asked to replace all.
  std::string NextMainScene() const;

  // ---- Frames ----
  void Step();
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // Steps frames until the game clock has moved by the given seconds (at the current scale).
  void StepSeconds(double seconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // ---- Services (each replaceable) ----
  Random& random() { return *random_; }
  void SetRandom(std::unique_ptr<Random> r) { random_ = std::move(r); }
  Device& device() { return *device_; }
  void SetDevice(std::unique_ptr<Device> d) { device_ = std::move(d); }
  WallClock& wallClock() { return *wallClock_; }
  void SetWallClock(std::unique_ptr<WallClock> w) { wallClock_ = std::move(w); }
  HttpClient& http() { return *http_; }
  void SetHttp(std::unique_ptr<HttpClient> h) { http_ = std::move(h); }
  Log& log() { return log_; }
  // The game's one state object, found once and kept by its engine rather than in a static,
  // so a second engine (another test) can never read this one's.
  Ref<Component> gameState;
  // Folder of the game's resources (pictures, sounds, JSON); empty: the working folder.
  std::string assetRoot;
  // The text of a resource file under assetRoot; nothing when it cannot be read.
  std::optional<std::string> ReadResource(const std::string& name) const;

  // ---- Attachments ----
  // A value of a type the engine knows nothing of (the interface's state), one per engine,
  // made on first use and ended with the engine.
  template <class T>
  T& Attached() {
    auto& slot = attached_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The attached value of that type, or null when none was made.
  template <class T>
  const T* FindAttached() const {
    auto it = attached_.find(std::type_index(typeid(T)));
    return it == attached_.end() ? nullptr : static_cast<const T*>(it->second.get());
  }

  // ---- Input and looks ----
  // Fingers and buttons, set by the front end before each frame.
  PointerState pointer;
  // A material by name, made once per engine and shared by every surface given it.
  std::shared_ptr<Material> LoadMaterial(const std::string& name);

 private:
  friend class Object;
  struct SceneOp {
    enum Kind { Replace, OnTop, Unload } kind;
    std::string scene;
    std::shared_ptr<SceneLoad> load;
  };
  void Register(const std::shared_ptr<Behaviour>& b);
  Rect LayoutChild(const Object& o, const Object* p, const Rect& pr, int index, float alongBefore) const;
  void ApplySceneOps();
  void Build(const std::string& scene);
  void EndObject(Object& o);
  Object* CopyTree(const Object& original, Object* parent);
  void MarkDestroyed(Object& o);
  void RemoveRoot(Object* o);
  void EndScene(const std::string& name, int instance);
  void FlushDestroyed();

  Clock clock_;
  Log log_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<WallClock> wallClock_;
  std::unique_ptr<HttpClient> http_;
  std::map<std::string, SceneBuilder> builders_;
  std::map<std::type_index, std::shared_ptr<void>> attached_;
  std::map<std::string, std::shared_ptr<Material>> materials_;
  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<std::weak_ptr<Behaviour>> behaviours_;
  std::vector<SceneOp> sceneOps_;
  std::vector<std::shared_ptr<Object>> pendingDestroy_;
  struct LoadedScene {
    std::string name;
    int instance;
  };
  std::vector<LoadedScene> loadedScenes_;
  std::string building_;
  int buildingInstance_ = 0;
  int nextInstance_ = 1;
};

}  // namespace brontix
