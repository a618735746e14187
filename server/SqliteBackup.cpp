// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SqliteBackup.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace brontix::server {
namespace {

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

Db Open(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  Db owned(db);
  if (rc != SQLITE_OK) owned.reset();
  return owned;
}

}  // namespace

bool SqliteBackup::Copy(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  // Read-only: a mistyped path must not leave an empty database behind.
  Db source = std::filesystem::is_regular_file(from, ec) ? Open(from, SQLITE_OPEN_READONLY) : nullptr;
  if (!source) return *error = "no database at " + from, false;
  if (std::filesystem::exists(to, ec) && std::filesystem::equivalent(from, to, ec))
    return *error = "the backup cannot be the database itself", false;
  // Beside the target, so the rename below stays on one file system.
  const std::string part = to + ".part-" + std::to_string(getpid());
  std::filesystem::remove(part, ec);
  // The copy holds every secret code: for its owner only, whatever the umask.
  if (const int fd = ::open(part.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  Db target = Open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!target) return *error = "cannot write " + part, false;
  sqlite3_busy_timeout(source.get(), 10000);
  sqlite3_backup* copy = sqlite3_backup_init(target.get(), "main", source.get(), "main");
  int rc = SQLITE_ERROR;
  if (copy) {
    // Whole in one step: a server writing meanwhile cannot make it start over.
    do {
      rc = sqlite3_backup_step(copy, -1);
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(copy);
  }
  const std::string why = sqlite3_errmsg(target.get());
  target.reset();
  if (rc != SQLITE_DONE) {
    std::filesystem::remove(part, ec);
    return *error = "the backup failed: " + why, false;
  }
  if (std::rename(part.c_str(), to.c_str()) != 0) {
    std::filesystem::remove(part, ec);
    return *error = "cannot write " + to, false;
  }
  return true;
}

}  // namespace brontix::server
