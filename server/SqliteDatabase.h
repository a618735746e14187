#pragma once

#include <string>

#include "server/SqlDatabase.h"
#include "server/SqlitePool.h"
#include "server/SqliteWriter.h"

namespace brontix::server {

// One SQLite file in WAL mode. Units of work go through the one writer thread in
// IMMEDIATE transactions with synchronous=FULL, so an answered request is on disk; with
// group commit the units waiting together share one sync, each in its own savepoint.
// Reads run on a few reader connections beside it.
class SqliteDatabase final : public SqlDatabase {
 public:
  // Opens or creates the file; throws when it cannot be written.
  SqliteDatabase(const std::string& path, int readers, bool groupCommit);

  const SqlDialect& Dialect() const override { return SqlDialect::Sqlite(); }
  // Units queued for the writer and not yet begun.
  size_t Waiting() { return writer_.Waiting(); }

 protected:
  void RunWrite(const Unit& unit) override;
  void RunRead(const Unit& unit, bool snapshot) override;

 private:
  SqliteWriter writer_;
  SqlitePool pool_;
};

}  // namespace brontix::server
