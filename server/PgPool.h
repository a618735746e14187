#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/PgConnection.h"

namespace brontix::server {

// Connections to one PostgreSQL database, made as they are first needed and
// given out one operation at a time. A broken connection is remade on its next use.
class PgPool {
 public:
  class Lease {
   public:
    Lease(PgPool& pool, PgConnection* c) : pool_(pool), c_(c) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Release(c_); }
    PgConnection& operator*() const { return *c_; }
    PgConnection* operator->() const { return c_; }

   private:
    PgPool& pool_;
    PgConnection* c_;
  };

  // setup runs on each new or remade connection (session settings).
  PgPool(std::string address, int size, void (*setup)(PgConnection&));
  Lease Get();

 private:
  void Release(PgConnection* c);

  const std::string address_;
  const int size_;
  void (*setup_)(PgConnection&);
  std::vector<std::unique_ptr<PgConnection>> all_;
  std::vector<PgConnection*> idle_;
  int opened_ = 0;
  std::mutex mutex_;
  std::condition_variable free_;
};

}  // namespace brontix::server
