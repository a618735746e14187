#include "server/SqlDatabase.h"

#include <stdexcept>
#include <string>

namespace brontix::server {

void SqlDatabase::Migrate(const SqlSchema& schema) {
  const int version = static_cast<int>(schema.steps.size());
  Write([&](SqlSession& s) {
    const SqlDialect& d = s.Dialect();
    if (*d.MigrationLock()) s.Run(d.MigrationLock(), {schema.lockKey});
    const std::string table = schema.versionTable;  // a name fixed in the code, never from input
    const bool pragma = schema.userVersion && *d.LegacyVersion();
    if (!pragma) s.Exec("CREATE TABLE IF NOT EXISTS " + table + "(version INTEGER NOT NULL)");
    const auto rows = s.Run(pragma ? std::string(d.LegacyVersion()) : "SELECT version FROM " + table);
    const int held = rows.empty() ? 0 : rows.front().Int(0);
    if (held > version)
      throw std::runtime_error("the tables in " + table + " are of schema " + std::to_string(held) +
                               ", newer than this server (" + std::to_string(version) + ")");
    for (int v = held; v < version; ++v) s.Exec(d.Schema(schema.steps[static_cast<size_t>(v)]));
    if (schema.afterSteps) schema.afterSteps(s);
    // Written every time: on SQLite it is the write that proves the file and its folder take writes.
    if (pragma) {
      s.Exec(std::string(d.LegacyVersion()) + " = " + std::to_string(version));
    } else {
      s.Run("DELETE FROM " + table);
      s.Run("INSERT INTO " + table + "(version) VALUES(?)", {version});
    }
  });
}

}  // namespace brontix::server
