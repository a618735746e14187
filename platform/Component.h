#pragma once
// Base of everything attached to an object: controls (data) and behaviours (logic).
#include <memory>

namespace brontix {

class Object;
class Engine;

class Component {
 public:
  virtual ~Component() = default;
  // The object this component is attached to.
  Object& owner() const { return *owner_; }
  Engine& engine() const;
  // A copy for cloning an object; components that cannot be copied return null.
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }

 private:
  friend class Object;
  Object* owner_ = nullptr;
};

// Gives a plain-data component a copying Clone().
template <class Self, class Base = Component>
class Copyable : public Base {
 public:
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace brontix
