/*
 * Wraps the SQLite C interface so that errors become exceptions and handles are released by
 * destructors. `Prepare` lends a cached statement as a Query, which is bound, stepped and read,
 * then reset for the next use when it goes. A full disk and a held lock get exception types of
 * their own, so callers can tell them from other failures. `SqliteTransaction` brackets statements
 * on one connection and rolls back unless `Commit` succeeded.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/StoreBusy.h"

namespace brontix::server {
namespace {

// Extended codes keep the basic code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
bool IsFull(int rc) { return (rc & 0xff) == SQLITE_FULL; }

// Reads the connection's latest error, so it must be called before any other SQLite call on it.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  if (db && IsFull(sqlite3_extended_errcode(db))) throw StoreFull(what + ": " + sqlite3_errmsg(db));
  if (db && IsBusy(sqlite3_extended_errcode(db))) throw StoreBusy(what + ": " + sqlite3_errmsg(db));
  throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

SqliteConnection::Query::~Query() {
  // Null after a move, when the new Query does the reset. Without a reset the statement could keep
  // its read open; clearing the bindings frees the texts and keeps old values out of the next use.
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound. Parameters
  // count from 1, columns from 0.
  if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    Fail(db_, "bind");
  return *this;
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, const std::optional<std::string>& value) {
  if (value) return Bind(index, *value);
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

SqliteConnection::Query& SqliteConnection::Query::Bind(int index, const SqlValue& value) {
  if (value.IsNull()) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
    return *this;
  }
  if (value.IsInt()) return Bind(index, value.Int64());
  return Bind(index, value.Text());
}

bool SqliteConnection::Query::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Never returns, so no value is needed after it.
  Fail(db_, "step");
}

void SqliteConnection::Query::Run() {
  while (Step()) {
  }
}

std::int64_t SqliteConnection::Query::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

int SqliteConnection::Query::Int(int column) const { return sqlite3_column_int(stmt_, column); }

std::string SqliteConnection::Query::Text(int column) const {
  // The text is fetched before its length, because the conversion to text can change the byte
  // count. NULL comes back as an empty string; `OptText` keeps the two apart.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::optional<std::string> SqliteConnection::Query::OptText(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return Text(column);
}

int SqliteConnection::Query::Columns() const { return sqlite3_column_count(stmt_); }

SqlValue SqliteConnection::Query::Value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return static_cast<long long>(sqlite3_column_int64(stmt_, column));
    // Floating-point and blob values come out as text too.
    default:
      return Text(column);
  }
}

SqliteConnection::SqliteConnection(const std::string& path, int busyMillis) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message and must be closed. It is
    // done here because the destructor does not run when a constructor throws.
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open database " + path + ": " + msg);
  }
  // Another process (a second server, a seeding tool) may hold the write lock briefly.
  sqlite3_busy_timeout(db_, busyMillis);
  sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: `sqlite3_close` refuses to close while any are left.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::Exec(const std::string& sql) {
  char* err = nullptr;
  if (const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
    // Copied before the buffer is freed, since SQLite allocated it.
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    if (IsFull(rc)) throw StoreFull(msg);
    if (IsBusy(rc)) throw StoreBusy(msg);
    throw std::runtime_error(msg + " in: " + sql.substr(0, 60));
  }
}

SqliteConnection::Query SqliteConnection::Prepare(const std::string& sql) {
  // The same SQL text shares one statement, so two Query objects for it must not be alive at once:
  // they would step and reset each other.
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK)
      Fail(db_, "prepare");
    it = cache_.emplace(sql, stmt).first;
  }
  return Query(it->second, db_);
}

// Belongs to the latest finished INSERT, UPDATE or DELETE; a SELECT leaves the number as it was.
std::int64_t SqliteConnection::Changes() const { return sqlite3_changes64(db_); }

bool SqliteConnection::ReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

SqliteTransaction::SqliteTransaction(SqliteConnection& c, bool write) : c_(c) {
  // IMMEDIATE takes the write lock at the start, so a wait or StoreBusy comes here and not halfway
  // through the unit.
  c_.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
  if (open_) {
    try {
      c_.Exec("ROLLBACK");
    } catch (...) {
      // The connection is already out of its transaction.
    }
  }
}

void SqliteTransaction::Commit() {
  c_.Exec("COMMIT");
  // Reached only if COMMIT worked; after a failed one the destructor still rolls back.
  open_ = false;
}

}  // namespace brontix::server
