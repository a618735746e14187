#pragma once
// A reference that turns null once its object or component is gone (destroyed and flushed).
#include <memory>
#include <type_traits>

namespace brontix {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
  // A reference to a derived type is one to its base too.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(other.weak()) {}
  std::weak_ptr<T> weak() const { return p_; }
  T* get() const { auto s = p_.lock(); return s.get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace brontix
