#pragma once

#include <string>
#include <vector>

#include "server/SqlDialect.h"
#include "server/SqlRows.h"

namespace brontix::server {

struct SqlStatement {
  std::string sql;
  std::vector<SqlValue> values;
};

// A connection inside one unit of work. Every value goes in as a parameter of a
// prepared statement: no text is ever pasted into SQL.
class SqlSession {
 public:
  explicit SqlSession(const SqlDialect& dialect) : dialect_(dialect) {}
  virtual ~SqlSession() = default;
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  // One statement with ? for each value (see SqlDialect::Statement); its rows.
  // Throws StoreBusy when the database could not take it in time, std::runtime_error else.
  virtual SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
  // Several statements, their rows in order: on PostgreSQL in one round trip.
  virtual std::vector<SqlRows> RunAll(const std::vector<SqlStatement>& statements) = 0;
  // A statement whose rows nobody reads: PostgreSQL sends it with the next statement or
  // the commit; SQLite runs it at once. Its failure fails the unit, at the latest at commit.
  virtual void Send(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
  // Fixed statements without values, several at once (schema).
  virtual void Exec(const std::string& sql) = 0;

  const SqlDialect& Dialect() const { return dialect_; }

 private:
  const SqlDialect& dialect_;
};

}  // namespace brontix::server
