// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of a live SQLite database taken with SQLite's online backup: consistent while the
// server writes, where copying the file (and its WAL beside it) can lose recent changes.
#include <string>

namespace brontix::server {

class SqliteBackup {
 public:
  // Writes the database at `from` to `to` (replaced only once the copy is whole). False with
  // *error on failure; `to` is then left as it was.
  static bool Copy(const std::string& from, const std::string& to, std::string* error);
};

}  // namespace brontix::server
