#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace brontix::server {

// One PostgreSQL connection (libpq). Every value travels as a parameter of a
// prepared statement: no text is ever pasted into SQL. Used by one thread at a time.
class PgConnection {
 public:
  using Param = std::optional<std::string>;  // absent: NULL

  // The rows of one statement; every value comes as text.
  class Result {
   public:
    Result() = default;
    explicit Result(pg_result* r);
    int Rows() const;
    int Columns() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    std::optional<std::string> OptText(int row, int column) const;
    std::int64_t Int64(int row, int column) const;
    int Int(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t Changed() const;

   private:
    std::shared_ptr<pg_result> r_;
  };

  // Connects; throws with the server's message on failure.
  explicit PgConnection(const std::string& address);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // A statement with $1, $2, ... for the values. Throws StoreBusy when a lock
  // could not be had in time or the connection is gone, std::runtime_error else.
  Result Run(const std::string& sql, const std::vector<Param>& params = {});
  // Fixed statements without parameters, several at once (schema, SET, BEGIN).
  void Exec(const std::string& sql);

  struct Statement {
    std::string sql;  // with $1, $2, ...
    std::vector<Param> params;
    bool plain = false;  // sent as it is, never prepared (BEGIN, COMMIT)
  };
  // Sends the statements one after another without waiting, then reads every reply: one
  // round trip for all of them. A statement after a failed one does not run; the first
  // failure is thrown once all replies are read.
  std::vector<Result> Pipeline(const std::vector<Statement>& statements);
  // False once the connection broke; Reset tries to make it again.
  bool Healthy() const;
  void Reset();

 private:
  pg_conn* c_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // sql -> statement name
};

// Text of a number for a parameter.
inline PgConnection::Param P(std::int64_t v) { return std::to_string(v); }
inline PgConnection::Param P(const std::string& v) { return v; }
inline PgConnection::Param P(const std::optional<std::string>& v) { return v; }

}  // namespace brontix::server
