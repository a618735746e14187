/*
 * Takes a session advisory lock, reads the stored version (0 when there is no row) and runs the
 * steps still due in one transaction. An error on the way rolls that back and is thrown on. The
 * connection must not be inside a transaction already.
 */
#include "server/PgMigration.h"

#include <stdexcept>

namespace brontix::server {

void PgMigration::Run(PgConnection& c) const {
  const std::string key = std::to_string(lockKey);
  const std::string table = versionTable;  // a name fixed in the code, never from input
  c.Exec("SELECT pg_advisory_lock(" + key + ")");
  try {
    c.Exec("CREATE TABLE IF NOT EXISTS " + table + "(version INTEGER NOT NULL)");
    const auto q = c.Run("SELECT version FROM " + table);
    const int held = q.Rows() ? q.Int(0, 0) : 0;
    if (held > version)
      throw std::runtime_error("the tables in " + table + " are of schema " + std::to_string(held) +
                               ", newer than this server (" + std::to_string(version) + ")");
    if (held < version) {
      c.Exec("BEGIN");
      // With 1 held and version 3 this runs steps[1] and then steps[2].
      for (int v = held; v < version; ++v) c.Exec(steps[v]);
      if (afterSteps) afterSteps(c);
      c.Run("DELETE FROM " + table);
      c.Run("INSERT INTO " + table + "(version) VALUES($1)", {P(version)});
      c.Exec("COMMIT");
    }
  } catch (...) {
    try {
      c.Exec("ROLLBACK");
      c.Exec("SELECT pg_advisory_unlock(" + key + ")");
    } catch (...) {
    }
    throw;
  }
  c.Exec("SELECT pg_advisory_unlock(" + key + ")");
}

}  // namespace brontix::server
