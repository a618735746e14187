#pragma once
// A reference that turns null once its object or component is gone (destroyed and flushed).
#include <memory>

namespace brontix {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
  T* get() const { auto s = p_.lock(); return s.get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace brontix
