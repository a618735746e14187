/*
 * Keeps the object tree linked: shared pointers in a parent's child list or the engine's root list
 * own the objects, while the pointers back up are raw. Scene name and instance are read from the
 * topmost ancestor, so moving an object to the top level must copy both onto it.
 */
#include "platform/Object.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace brontix {

Engine& Component::engine() const { return owner_->engine(); }

Object::Object(Engine& engine, std::string n, bool live)
    : name(std::move(n)), engine_(&engine), live_(live) {}

Object::~Object() {
  // A child can outlive its parent (held by the destroy queue when a scene load freed the
  // parent first): it must not keep pointing at freed memory.
  for (auto& c : children_)
    if (c->parent_ == this) c->parent_ = nullptr;
}

const std::string& Object::scene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

Object* Object::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName && !c->destroyed_) return c.get();
  return nullptr;
}

// With children A (holding X) and X, a search for "X" returns the one inside A, because each
// subtree is finished before the next sibling.
Object* Object::FindDescendant(std::string_view childName) const {
  for (auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name == childName) return c.get();
    if (Object* d = c->FindDescendant(childName)) return d;
  }
  return nullptr;
}

void Object::SetParent(Object* newParent) {
  if (newParent == parent_) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under itself
  // Keeps this object alive while its entry leaves the old list, which may hold the last owning
  // pointer.
  auto self = shared_from_this();
  // Read before unlinking: afterwards the climb would stop here and give this object's own scene_,
  // which may be out of date.
  std::string sceneName = scene();
  int instance = 0;
  {
    const Object* top = this;
    while (top->parent_) top = top->parent_;
    instance = top->sceneInstance_;
  }
  if (parent_) {
    std::erase(parent_->children_, self);
  } else {
    engine_->RemoveRoot(this);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(self);
  } else {
    scene_ = sceneName;
    sceneInstance_ = instance;
    engine_->roots_.push_back(self);
  }
}

void Object::SetAsLastSibling() {
  auto self = shared_from_this();
  auto& list = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find(list.begin(), list.end(), self);
  if (it == list.end()) return;
  list.erase(it);
  list.push_back(self);
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  components_.push_back(c);
  // A remembered "none" or "only one" may be wrong once another component joins.
  found_.clear();
  if (live_)
    if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) engine_->Register(b);
}

}  // namespace brontix
