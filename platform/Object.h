#pragma once
// A named object of the scene tree with a tag, a shown flag, a transform and components.
//
// Lifecycle (tested in tests/platform):
//  1. An object is made by Engine::Create (live) or Engine::CreateTemplate (a template: never
//     started or updated, only cloned by Engine::Instantiate).
//  2. Behaviours of a live object get Start() on the first frame step after they were added,
//     before their first Update(); only while the object is shown.
//  3. Engine::Destroy flags the object and its subtree; at the end of the frame each of their
//     behaviours gets OnDestroy(), their routines stop, and the objects leave the tree.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace brontix {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(Engine& engine, std::string name, bool live);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  std::string name;
  std::string tag;
  Transform transform;
  RectTransform rect;

  Engine& engine() const { return *engine_; }
  Object* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  // The scene this object belongs to (that of its top-level ancestor).
  const std::string& scene() const;

  // Shown flag of this object alone; it is shown only when all its ancestors are too.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on) { active_ = on; }

  // The direct child of that name, or null.
  Object* FindChild(std::string_view childName) const;
  // The first object of that name below this one (depth first, in order), or null.
  Object* FindDescendant(std::string_view childName) const;
  // Moves this object under another parent (null: top level of its scene), keeping its data.
  void SetParent(Object* newParent);
  // Moves this object to the end of its parent's children (drawn last, on top).
  void SetAsLastSibling();
  int SiblingIndex() const;

  bool destroyed() const { return destroyed_; }
  bool live() const { return live_; }
  Ref<Object> ref() { return Ref<Object>(weak_from_this()); }

  // Adds a component; on a live object a behaviour is registered to start on the next frame.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // The first component of type T on this object, or null.
  template <class T>
  T* Get() const {
    return static_cast<T*>(Lookup<T>().first);
  }
  // A reference to the first component of type T, null when absent or gone.
  template <class T>
  Ref<T> GetRef() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
    return Ref<T>();
  }
  // Every component of type T on this object and below it (shown ones only unless asked).
  template <class T>
  std::vector<T*> GetInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeHidden);
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !active_) return;
    const Found& f = Lookup<T>();
    if (f.more) {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    } else if (f.first) {
      out.push_back(static_cast<T*>(f.first));
    }
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeHidden);
  }
  // Which component answers to a type, remembered: components are only ever added (which
  // forgets it all), and a dynamic_cast per component per question was most of a frame's
  // walk over the tree.
  struct Found {
    const std::type_info* type = nullptr;
    void* first = nullptr;  // the first T*, or null
    bool more = false;      // more than one component is a T
  };
  template <class T>
  const Found& Lookup() const {
    const std::type_info* want = &typeid(T);
    for (const Found& f : found_)
      if (f.type == want) return f;
    Found f{want};
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if (f.first) {
          f.more = true;
          break;
        }
        f.first = t;
      }
    }
    return found_.emplace_back(f);
  }
  void Attach(std::shared_ptr<Component> c);

  Engine* engine_;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  mutable std::vector<Found> found_;
  std::string scene_;
  int sceneInstance_ = 0;
  bool active_ = true;
  bool live_;
  bool destroyed_ = false;
};

// The referenced component while its object is still in the tree: one destroyed this frame is
// gone already for the game, as a search by name would no longer find it.
template <class T>
T* Live(const Ref<T>& r) {
  T* t = r.get();
  return t && !t->owner().destroyed() ? t : nullptr;
}

}  // namespace brontix
