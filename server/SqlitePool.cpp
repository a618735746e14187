#include "server/SqlitePool.h"

namespace brontix::server {

SqlitePool::SqlitePool(const std::string& path, int readers, void (*setup)(SqliteConnection&)) {
  writer_ = std::make_unique<SqliteConnection>(path);
  setup(*writer_);
  for (int i = 0; i < readers; ++i) {
    readers_.push_back(std::make_unique<SqliteConnection>(path));
    setup(*readers_.back());
    idle_.push_back(readers_.back().get());
  }
}

SqlitePool::Lease SqlitePool::Writer() {
  writeMutex_.lock();
  return Lease(*this, writer_.get(), true);
}

SqlitePool::Lease SqlitePool::Reader() {
  std::unique_lock lock(readMutex_);
  readFree_.wait(lock, [&] { return !idle_.empty(); });
  SqliteConnection* c = idle_.back();
  idle_.pop_back();
  return Lease(*this, c, false);
}

void SqlitePool::Release(SqliteConnection* c, bool writer) {
  if (writer) {
    writeMutex_.unlock();
    return;
  }
  {
    std::lock_guard lock(readMutex_);
    idle_.push_back(c);
  }
  readFree_.notify_one();
}

}  // namespace brontix::server
