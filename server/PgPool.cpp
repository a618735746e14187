/*
 * Lends connections under one mutex. Get takes an idle one, opens another while fewer than size_
 * are open, or waits until a Lease ends and hands its connection back. A Lease refers to its pool,
 * so it must end first.
 */
#include "server/PgPool.h"

namespace brontix::server {

PgPool::PgPool(std::string address, int size, void (*setup)(PgConnection&))
    : address_(std::move(address)), size_(size), setup_(setup) {}

PgPool::Lease PgPool::Get() {
  std::unique_lock lock(mutex_);
  free_.wait(lock, [&] { return !idle_.empty() || opened_ < size_; });
  PgConnection* c = nullptr;
  if (!idle_.empty()) {
    c = idle_.back();
    idle_.pop_back();
  } else {
    // Connected outside the lock: a slow connect must not hold up the others.
    ++opened_;
    lock.unlock();
    std::unique_ptr<PgConnection> made;
    try {
      made = std::make_unique<PgConnection>(address_);
      setup_(*made);
    } catch (...) {
      lock.lock();
      // Gives the place back, so that a waiting thread may try to connect.
      --opened_;
      free_.notify_one();
      throw;
    }
    lock.lock();
    c = made.get();
    all_.push_back(std::move(made));
  }
  lock.unlock();
  if (!c->Healthy()) {
    c->Reset();
    if (c->Healthy()) setup_(*c);
  }
  return Lease(*this, c);
}

void PgPool::Release(PgConnection* c) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(c);
  }
  free_.notify_one();
}

}  // namespace brontix::server
