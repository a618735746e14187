/*
 * Keeps, for each level order, the keys where pages begin, and turns a page number into a key plus
 * rows to skip. For notes the page size asked for and answers from what is there; the thread in
 * Run scans for the tables Due picks and swaps the results in. mutex_ guards the tables, version_
 * and stop_, and is dropped during a scan.
 */
#include "server/PageAnchors.h"

#include <iostream>

namespace brontix::server {

PageAnchors::PageAnchors(bool onlyOnChange, std::chrono::milliseconds maxAge, Scan scan)
    : onlyOnChange_(onlyOnChange), maxAge_(maxAge), scan_(std::move(scan)), thread_([this] { Run(); }) {}

PageAnchors::~PageAnchors() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Run needs mutex_ to see stop_, so joining while still holding it would hang.
  thread_.join();
}

void PageAnchors::Changed() {
  std::lock_guard lock(mutex_);
  ++version_;
}

bool PageAnchors::Due(const Table& t, std::chrono::steady_clock::time_point now) const {
  if (t.wanted == 0) return false;
  // A new page size is due at once, whatever the age of the keys.
  if (t.perPage != t.wanted) return true;
  if (onlyOnChange_ && t.version == version_) return false;
  return now - t.built >= maxAge_;
}

void PageAnchors::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const auto now = std::chrono::steady_clock::now();
    bool made = false;
    for (size_t i = 0; i < tables_.size() && !stop_; ++i) {
      Table& t = tables_[i];
      if (!Due(t, now)) continue;
      const int perPage = t.wanted;
      // Read before the scan: a Changed() during it leaves the table's version behind, so the
      // table still counts as changed.
      const std::uint64_t version = version_;
      lock.unlock();
      std::vector<Key> keys;
      bool ok = true;
      try {
        keys = scan_(static_cast<LevelOrder>(i), perPage);
      } catch (const std::exception& e) {
        // Pages go on from the keys there are (or their offsets); the next round tries again.
        std::cerr << "brontix-server: the level page keys could not be made: " << e.what() << std::endl;
        ok = false;
      }
      lock.lock();
      t.built = now;
      if (ok) {
        t.keys = std::move(keys);
        t.perPage = perPage;
        t.version = version;
      }
      made = true;
    }
    if (!made) wake_.wait_for(lock, maxAge_);
  }
}

PageAnchors::Start PageAnchors::For(LevelOrder order, std::int64_t page, int perPage) {
  // The first page is always from the top: a level made a moment ago is on it at once.
  if (page == 0) return {};
  std::lock_guard lock(mutex_);
  Table& t = tables_[static_cast<size_t>(order)];
  if (t.wanted != perPage) {
    t.wanted = perPage;
    wake_.notify_all();
  }
  Start s;
  if (t.perPage != perPage || t.keys.empty()) {
    s.skip = page * perPage;
    return s;
  }
  const std::int64_t last = static_cast<std::int64_t>(t.keys.size()) - 1;
  // With 5 keys at 10 rows a page, page 7 starts from key 4 and skips 30 rows.
  const std::int64_t at = page < last ? page : last;
  s.from = t.keys[static_cast<size_t>(at)];
  s.skip = (page - at) * perPage;
  return s;
}

}  // namespace brontix::server
