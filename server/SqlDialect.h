#pragma once

#include <cstddef>
#include <string>

namespace brontix::server {

// What differs between the two databases in the SQL the stores write once: placeholders,
// column types in the schema, row locks, and where a set of tables keeps its version.
class SqlDialect {
 public:
  enum class Kind { Sqlite, Postgres };

  static const SqlDialect& Sqlite();
  static const SqlDialect& Postgres();

  Kind kind() const { return kind_; }
  bool IsPostgres() const { return kind_ == Kind::Postgres; }

  // The statement as this database takes it: the stores write ? (or ?N for a value used
  // twice), which PostgreSQL wants as $1, $2, ...
  std::string Statement(const std::string& sql) const;
  // Schema text with {serial} (a growing integer key), {id} (an id that sorts by its bytes)
  // and {int64} put in this database's words.
  std::string Schema(const std::string& text) const;
  // Ends a SELECT whose rows the unit of work goes on to change: PostgreSQL locks them
  // against other servers; SQLite's one writer needs no lock.
  const char* LockRows() const;
  // Where SQLite files keep the game tables' version (SqlSchema::userVersion); empty on PostgreSQL.
  const char* LegacyVersion() const;
  // Holds other servers out of a migration until its transaction ends; empty on SQLite,
  // whose writer already holds the file.
  const char* MigrationLock() const;
  // Whether other processes write the same tables (several servers behind one address).
  bool SharedByServers() const { return IsPostgres(); }

  // "?, ?, ?" for n values.
  static std::string Marks(size_t n);

 private:
  explicit SqlDialect(Kind kind) : kind_(kind) {}
  Kind kind_;
};

}  // namespace brontix::server
