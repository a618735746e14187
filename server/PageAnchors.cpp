#include "server/PageAnchors.h"

namespace brontix::server {

void PageAnchors::Changed() {
  std::lock_guard lock(mutex_);
  ++version_;
}

PageAnchors::Start PageAnchors::For(LevelOrder order, std::int64_t page, int perPage, const Scan& scan) {
  // The first page is always from the top: a level made a moment ago is on it at once.
  if (page == 0) return {};
  Table& t = tables_[static_cast<size_t>(order)];
  const auto now = std::chrono::steady_clock::now();
  bool build = false;
  std::uint64_t version = 0;
  {
    std::unique_lock lock(mutex_);
    // Before the first keys exist, waiting for the one pass beats every caller scanning past its offset.
    built_.wait(lock, [&] { return t.valid || !t.building; });
    const bool stale = !t.valid || t.perPage != perPage ||
                       ((!onlyOnChange_ || t.version != version_) && now - t.built >= maxAge_);
    // One caller rebuilds; the others go on with the keys there are.
    if (stale && !t.building) {
      t.building = true;
      build = true;
      version = version_;
    }
  }
  if (build) {
    std::vector<Key> keys;
    try {
      keys = scan(order, perPage);
    } catch (...) {
      {
        std::lock_guard lock(mutex_);
        t.building = false;
      }
      built_.notify_all();
      throw;
    }
    std::lock_guard lock(mutex_);
    t.keys = std::move(keys);
    t.perPage = perPage;
    t.version = version;
    t.built = now;
    t.valid = true;
    t.building = false;
    built_.notify_all();
  }
  std::lock_guard lock(mutex_);
  Start s;
  if (!t.valid || t.perPage != perPage || t.keys.empty()) {
    s.skip = page * perPage;
    return s;
  }
  const std::int64_t last = static_cast<std::int64_t>(t.keys.size()) - 1;
  const std::int64_t at = page < last ? page : last;
  s.from = t.keys[static_cast<size_t>(at)];
  s.skip = (page - at) * perPage;
  return s;
}

}  // namespace brontix::server
