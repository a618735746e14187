/*
 * Runs the object tree, the scenes and the frame step. Changes that would upset a running frame
 * are queued: scene loads and unloads wait in sceneOps_ until the next Step begins, and destroyed
 * objects wait in pendingDestroy_ until the current one ends. Roots own their subtrees through
 * shared pointers, while behaviours_ holds weak ones, so that list never keeps an object alive.
 * Both ways of removing objects go through EndObject, which stops routines and calls OnDestroy
 * once for each behaviour.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Behaviour.h"

namespace brontix {

// The random source starts from a fixed seed, so runs repeat until SetRandom replaces it.
Engine::Engine()
    : random_(std::make_unique<SeededRandom>(1)),
      device_(std::make_unique<FixedDevice>()),
      wallClock_(std::make_unique<WallClock>()),
      http_(std::make_unique<NoNetworkHttpClient>()) {}

Engine::~Engine() {
  // End every object so behaviours see OnDestroy while the engine is still whole.
  auto roots = roots_;
  // Walks a copy, because OnDestroy may create or remove roots.
  for (auto& r : roots) EndObject(*r);
  roots_.clear();
}

// ---- Objects ----

Object* Engine::Create(std::string name, Object* parent) {
  // A child takes its parent's live flag, so whatever is created under a template belongs to the
  // template and stays out of the running game.
  auto o = std::make_shared<Object>(*this, std::move(name), parent ? parent->live_ : true);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  } else {
    // A new root belongs to the scene being built, otherwise to the main scene, and to the kept
    // objects only when no scene is loaded. This decides which load or unload ends it.
    if (!building_.empty()) {
      o->scene_ = building_;
      o->sceneInstance_ = buildingInstance_;
    } else if (!loadedScenes_.empty()) {
      o->scene_ = loadedScenes_.front().name;
      o->sceneInstance_ = loadedScenes_.front().instance;
    } else {
      o->scene_ = kKeptScene;
    }
    roots_.push_back(o);
  }
  return o.get();
}

std::shared_ptr<Object> Engine::CreateTemplate(std::string name) {
  return std::make_shared<Object>(*this, std::move(name), false);
}

Object* Engine::Instantiate(const Object& original, Object* parent) {
  // The recursion lives in CopyTree so that the instantiated hook runs once, on the finished copy,
  // and not for each child.
  Object* copy = CopyTree(original, parent);
  if (instantiated) instantiated(*this, *copy);
  return copy;
}

Object* Engine::CopyTree(const Object& original, Object* parent) {
  Object* copy = Create(original.name, parent);
  copy->tag = original.tag;
  copy->transform = original.transform;
  copy->rect = original.rect;
  copy->active_ = original.active_;
  for (auto& c : original.components_) {
    if (auto clone = c->Clone()) {
      copy->Attach(std::move(clone));
    } else {
      log_.Write("Instantiate: a component of " + original.name + " cannot be copied");
    }
  }
  for (auto& child : original.children_)
    if (!child->destroyed_) CopyTree(*child, copy);
  return copy;
}

// Flags the whole subtree at once, so Find and FindShownWithTag skip it for the rest of the frame,
// although OnDestroy comes later.
void Engine::MarkDestroyed(Object& o) {
  o.destroyed_ = true;
  for (auto& c : o.children_) MarkDestroyed(*c);
}

void Engine::Destroy(Object* o) {
  if (!o || o->destroyed_) return;
  MarkDestroyed(*o);
  // The shared pointer keeps the object alive until the flush. Null or an already flagged object
  // never gets here, so a child destroyed after its parent is not queued again.
  pendingDestroy_.push_back(o->shared_from_this());
}

Object* Engine::Find(std::string_view name) const {
  for (auto& r : roots_) {
    if (r->destroyed_) continue;
    if (r->name == name) return r.get();
    if (Object* d = r->FindDescendant(name)) return d;
  }
  return nullptr;
}

namespace {
void CollectTagged(Object& o, std::string_view tag, std::vector<Object*>& out) {
  // Stopping at a hidden object also leaves out everything below it, so checking activeSelf at
  // each level is enough.
  if (!o.activeSelf() || o.destroyed()) return;
  if (o.tag == tag) out.push_back(&o);
  for (auto& c : o.children()) CollectTagged(*c, tag, out);
}
}  // namespace

std::vector<Object*> Engine::FindShownWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& r : roots_) CollectTagged(*r, tag, out);
  return out;
}

void Engine::KeepAcrossLoads(Object* o) {
  while (o && o->parent_) o = o->parent_;
  if (o) {
    o->scene_ = kKeptScene;
    // Scene instances are numbered from 1, so 0 matches no loaded scene.
    o->sceneInstance_ = 0;
  }
}

void Engine::Register(const std::shared_ptr<Behaviour>& b) { behaviours_.push_back(b); }

void Engine::EndObject(Object& o) {
  o.destroyed_ = true;
  for (auto& c : o.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->ended_) {
      // Set before OnDestroy, so a nested call that reaches this behaviour again does not end it
      // twice. An object's own behaviours end before those of its children.
      b->ended_ = true;
      if (b->runner_) b->runner_->StopAll();
      b->OnDestroy();
    }
  }
  auto children = o.children_;
  for (auto& c : children) EndObject(*c);
}

void Engine::RemoveRoot(Object* o) {
  std::erase_if(roots_, [o](const std::shared_ptr<Object>& r) { return r.get() == o; });
}

void Engine::FlushDestroyed() {
  // OnDestroy may destroy more objects. Taking the batch out first lets them queue safely, and the
  // loop repeats until none are left.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : batch) {
      EndObject(*o);
      if (o->parent_) {
        std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
      } else {
        RemoveRoot(o.get());
      }
    }
  }
  std::erase_if(behaviours_, [](const std::weak_ptr<Behaviour>& w) {
    auto b = w.lock();
    return !b || b->ended_;
  });
}

// ---- Scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::shared_ptr<SceneLoad> Engine::LoadScene(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(SceneLoad{name, false});
  sceneOps_.push_back({SceneOp::Replace, name, load});
  return load;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneOnTop(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(SceneLoad{name, false});
  sceneOps_.push_back({SceneOp::OnTop, name, load});
  return load;
}

void Engine::UnloadScene(const std::string& name) { sceneOps_.push_back({SceneOp::Unload, name, nullptr}); }

bool Engine::IsSceneLoaded(const std::string& name) const {
  return std::any_of(loadedScenes_.begin(), loadedScenes_.end(),
                     [&](const LoadedScene& s) { return s.name == name; });
}

std::vector<std::string> Engine::LoadedScenes() const {
  std::vector<std::string> out;
  for (auto& s : loadedScenes_) out.push_back(s.name);
  return out;
}

std::string Engine::NextMainScene() const {
  // Searches from the newest request back, because each replacing load removes what the earlier
  // ones built.
  for (auto it = sceneOps_.rbegin(); it != sceneOps_.rend(); ++it)
    if (it->kind == SceneOp::Replace) return it->scene;
  return MainScene();
}

std::string Engine::MainScene() const { return loadedScenes_.empty() ? "" : loadedScenes_.front().name; }

void Engine::EndScene(const std::string& name, int instance) {
  auto roots = roots_;
  for (auto& r : roots)
    if (r->scene_ == name && r->sceneInstance_ == instance) {
      EndObject(*r);
      RemoveRoot(r.get());
    }
}

void Engine::Build(const std::string& scene) {
  auto it = builders_.find(scene);
  if (it == builders_.end()) {
    log_.Write("No scene named " + scene);
    return;
  }
  // The number tells apart two loads of the same scene, so unloading one leaves the objects of the
  // other.
  int instance = nextInstance_++;
  loadedScenes_.push_back({scene, instance});
  building_ = scene;
  buildingInstance_ = instance;
  it->second(*this);
  if (sceneBuilt) sceneBuilt(*this, scene);
  building_.clear();
  buildingInstance_ = 0;
}

void Engine::ApplySceneOps() {
  // Builders and OnDestroy may queue further operations; these are applied in this same call,
  // after the current batch.
  while (!sceneOps_.empty()) {
    auto ops = std::move(sceneOps_);
    sceneOps_.clear();
    for (auto& op : ops) {
      switch (op.kind) {
        case SceneOp::Replace: {
          auto roots = roots_;
          for (auto& r : roots)
            if (r->scene_ != kKeptScene) EndObject(*r);
          std::erase_if(roots_, [](auto& r) { return r->scene_ != kKeptScene; });
          loadedScenes_.clear();
          Build(op.scene);
          break;
        }
        case SceneOp::OnTop: Build(op.scene); break;
        case SceneOp::Unload: {
          // Takes the oldest scene of that name: with LevelModal loaded as instances 2 and 3, one
          // unload ends 2 and leaves 3.
          auto it = std::find_if(loadedScenes_.begin(), loadedScenes_.end(),
                                 [&](const LoadedScene& s) { return s.name == op.scene; });
          if (it == loadedScenes_.end()) {
            log_.Write("Unload: scene " + op.scene + " is not loaded");
            break;
          }
          // Copied because the erase below invalidates the iterator.
          LoadedScene gone = *it;
          loadedScenes_.erase(it);
          EndScene(gone.name, gone.instance);
          break;
        }
      }
      // Done means the request was handled, and is set even when no scene has that name.
      if (op.load) op.load->done = true;
    }
  }
  std::erase_if(behaviours_, [](const std::weak_ptr<Behaviour>& w) {
    auto b = w.lock();
    return !b || b->ended_;
  });
}

// ---- Resources ----

std::optional<std::string> Engine::ReadResource(const std::string& name) const {
  // Resource names are ours, never a player's; still, refuse to climb out of the folder.
  if (name.empty() || name.find("..") != std::string::npos || name[0] == '/') return std::nullopt;
  std::ifstream in(assetRoot.empty() ? name : assetRoot + "/" + name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- Frames ----

void Engine::Step() {
  ApplySceneOps();
  clock_.Step();
  http_->Poll();
  // The strong pointers keep every listed behaviour alive through the frame. A behaviour added
  // during the frame is not in the list and starts in the next one.
  std::vector<std::shared_ptr<Behaviour>> snapshot;
  snapshot.reserve(behaviours_.size());
  for (auto& w : behaviours_)
    if (auto b = w.lock()) snapshot.push_back(std::move(b));
  // Checked again before each call, so a behaviour hidden or disabled by an earlier one misses its
  // turn. All the Starts run before the first Update, and a behaviour started here also gets its
  // Update in this frame.
  auto runnable = [](const Behaviour& b) {
    return !b.ended_ && b.enabled && b.owner().activeInHierarchy();
  };
  for (auto& b : snapshot)
    if (!b->started_ && runnable(*b)) {
      b->started_ = true;
      b->Start();
    }
  for (auto& b : snapshot)
    if (b->started_ && runnable(*b)) b->Update();
  // Only the ended flag counts here, so routines go on while their behaviour is hidden or
  // disabled.
  for (auto& b : snapshot)
    if (!b->ended_ && b->runner_) b->runner_->Tick();
  FlushDestroyed();
  pointer.EndFrame();
}

std::shared_ptr<Material> Engine::LoadMaterial(const std::string& name) {
  auto& m = materials_[name];
  if (!m) {
    m = std::make_shared<Material>();
    m->name = name;
  }
  return m;
}

void Engine::StepSeconds(double seconds) {
  if (clock_.timeScale() <= 0) {
    // The game clock stands still: step the same number of real frames instead.
    StepFrames(static_cast<int>(std::ceil(seconds / Clock::kFrameSeconds - 1e-6)));
    return;
  }
  // At time scale 0.5 a frame adds 1/120 s, so one second takes 120 frames. The small tolerance in
  // the loop stops rounding in the summed time from costing an extra frame.
  double target = clock_.time() + seconds;
  while (clock_.time() + 1e-9 < target) Step();
}

}  // namespace brontix
