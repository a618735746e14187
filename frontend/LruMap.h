#pragma once
// A map that holds at most a given number of entries: adding one more lets go of the one
// used longest ago. For what is cheap to make again but costly to make every frame (a text's
// width, a fitted layout).
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace brontix {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruMap {
 public:
  explicit LruMap(size_t most) : most_(most) {}

  // The value kept for the key, now the most recently used; null when there is none.
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  Value& Put(const Key& key, Value value) {
    if (Value* v = Find(key)) return *v = std::move(value);
    order_.emplace_front(key, std::move(value));
    index_.emplace(order_.front().first, order_.begin());
    if (index_.size() > most_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return order_.front().second;
  }
  size_t size() const { return index_.size(); }
  void Clear() {
    index_.clear();
    order_.clear();
  }

 private:
  size_t most_;
  std::list<std::pair<Key, Value>> order_;  // most recently used first
  std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
};

}  // namespace brontix
