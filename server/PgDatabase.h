#pragma once

#include <string>

#include "server/PgPool.h"
#include "server/SqlDatabase.h"

namespace brontix::server {

// A PostgreSQL database shared by any number of servers. Each unit of work is one
// transaction on a pooled connection, run again when PostgreSQL asks for it (a deadlock,
// a serialization failure); rows a unit reads and then changes are locked first
// (SqlDialect::LockRows). A lock not had within a few seconds fails with StoreBusy (503).
class PgDatabase final : public SqlDatabase {
 public:
  // Connects on first use; throws when the address is refused.
  PgDatabase(const std::string& address, int connections);

  const SqlDialect& Dialect() const override { return SqlDialect::Postgres(); }

 protected:
  void RunWrite(const Unit& unit) override;
  void RunRead(const Unit& unit, bool snapshot) override;

 private:
  // Reads have connections of their own, so writes waiting on a lock never take them all.
  PgPool readers_;
  PgPool writers_;
};

}  // namespace brontix::server
