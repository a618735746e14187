#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/SqliteConnection.h"

namespace brontix::server {

// One writer connection behind a mutex, so writes queue in the process instead of
// spinning on SQLite's lock, and a few reader connections that WAL lets run
// beside it.
class SqlitePool {
 public:
  // A connection held for one operation; given back when it goes.
  class Lease {
   public:
    Lease(SqlitePool& pool, SqliteConnection* c, bool writer) : pool_(pool), c_(c), writer_(writer) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Release(c_, writer_); }
    SqliteConnection& operator*() const { return *c_; }
    SqliteConnection* operator->() const { return c_; }

   private:
    SqlitePool& pool_;
    SqliteConnection* c_;
    bool writer_;
  };

  // setup runs on every connection as it is opened (pragmas).
  SqlitePool(const std::string& path, int readers, void (*setup)(SqliteConnection&));

  Lease Writer();
  Lease Reader();

 private:
  void Release(SqliteConnection* c, bool writer);

  std::unique_ptr<SqliteConnection> writer_;
  std::mutex writeMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;
  std::vector<SqliteConnection*> idle_;
  std::mutex readMutex_;
  std::condition_variable readFree_;
};

}  // namespace brontix::server
