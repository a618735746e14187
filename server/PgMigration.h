#pragma once

#include <functional>
#include <string>

#include "server/PgConnection.h"

namespace brontix::server {

// Brings one set of tables up to its schema version, under an advisory lock so
// that servers starting together migrate one at a time. The version lives in a
// one-row table of its own; steps[v] takes version v to v + 1, then afterSteps
// runs in the same transaction. Throws when the tables are newer than this build.
struct PgMigration {
  const char* versionTable;
  long long lockKey;  // any number, one per set of tables
  const char* const* steps;
  int version;        // the number of steps
  std::function<void(PgConnection&)> afterSteps;

  void Run(PgConnection& c) const;
};

}  // namespace brontix::server
