/*
 * Opens a fixed set of reader connections and lends each to one caller at a time: Reader blocks
 * while none is idle, and the lease's destructor calls Release, which wakes one waiter.
 */
#include "server/SqlitePool.h"

namespace brontix::server {

SqlitePool::SqlitePool(const std::string& path, int readers, void (*setup)(SqliteConnection&)) {
  for (int i = 0; i < readers; ++i) {
    readers_.push_back(std::make_unique<SqliteConnection>(path));
    setup(*readers_.back());
    idle_.push_back(readers_.back().get());
  }
}

SqlitePool::Lease SqlitePool::Reader() {
  std::unique_lock lock(mutex_);
  free_.wait(lock, [&] { return !idle_.empty(); });
  SqliteConnection* c = idle_.back();
  idle_.pop_back();
  return Lease(*this, c);
}

void SqlitePool::Release(SqliteConnection* c) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(c);
  }
  free_.notify_one();
}

}  // namespace brontix::server
