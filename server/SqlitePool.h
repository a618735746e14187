#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqliteConnection.h"

namespace brontix::server {

// A few reader connections that WAL lets run beside the writer and beside any
// other process holding the write lock.
class SqlitePool {
 public:
  // A connection held for one operation; given back when it goes.
  class Lease {
   public:
    Lease(SqlitePool& pool, SqliteConnection* c) : pool_(pool), c_(c) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Release(c_); }
    SqliteConnection& operator*() const { return *c_; }
    SqliteConnection* operator->() const { return c_; }

   private:
    SqlitePool& pool_;
    SqliteConnection* c_;
  };

  // setup runs on every connection as it is opened (pragmas).
  SqlitePool(const std::string& path, int readers, void (*setup)(SqliteConnection&));

  Lease Reader();

 private:
  void Release(SqliteConnection* c);

  std::vector<std::unique_ptr<SqliteConnection>> readers_;
  std::vector<SqliteConnection*> idle_;
  std::mutex mutex_;
  std::condition_variable free_;
};

}  // namespace brontix::server
