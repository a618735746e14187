#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/SqlRows.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brontix::server {

// One SQLite connection with its prepared statements kept for reuse. Used by one
// thread at a time; the store hands connections out.
class SqliteConnection {
 public:
  // A prepared statement borrowed from the connection; reset when it goes.
  class Query {
   public:
    Query(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}
    Query(Query&& other) noexcept : stmt_(other.stmt_), db_(other.db_) { other.stmt_ = nullptr; }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    Query& Bind(int index, std::int64_t value);
    Query& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Query& Bind(int index, const std::string& value);
    Query& Bind(int index, const std::optional<std::string>& value);
    Query& Bind(int index, const SqlValue& value);

    // True while a row is available; throws on an error.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int64(int column) const;
    int Int(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> OptText(int column) const;
    int Columns() const;
    SqlValue Value(int column) const;

   private:
    sqlite3_stmt* stmt_;
    sqlite3* db_;
  };

  // Opens (creating) the file; throws with SQLite's message on failure. A lock
  // held elsewhere is waited for up to busyMillis, then StoreBusy is thrown.
  explicit SqliteConnection(const std::string& path, int busyMillis = 10000);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // For fixed statements without parameters (pragmas, BEGIN, schema).
  void Exec(const std::string& sql);
  // Every value goes through Bind: no text is ever pasted into SQL.
  Query Prepare(const std::string& sql);
  std::int64_t Changes() const;
  // SQLite opens a file it may not write read-only without a word.
  bool ReadOnly() const;

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// BEGIN IMMEDIATE / COMMIT, rolled back when left by an exception.
class SqliteTransaction {
 public:
  SqliteTransaction(SqliteConnection& c, bool write);
  ~SqliteTransaction();
  void Commit();

 private:
  SqliteConnection& c_;
  bool open_ = true;
};

}  // namespace brontix::server
