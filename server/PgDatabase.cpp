#include "server/PgDatabase.h"

#include <stdexcept>

namespace brontix::server {
namespace {

void Setup(PgConnection& c) {
  // A write that cannot have its row lock soon is answered 503, not held.
  c.Exec("SET lock_timeout = '3s'; SET statement_timeout = '20s'");
}

bool IsRetryable(const std::exception& e) {
  const std::string what = e.what();
  return what.find("deadlock detected") != std::string::npos ||
         what.find("could not serialize") != std::string::npos;
}

// Statements go out in as few round trips as the unit allows: BEGIN travels with the first
// statement, and statements whose rows nobody reads travel with the next one or the COMMIT.
class PgSession final : public SqlSession {
 public:
  // begin: the statement that opens the transaction, or nullptr for none.
  PgSession(PgConnection& c, const char* begin) : SqlSession(SqlDialect::Postgres()), c_(c), begin_(begin) {}

  SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    return std::move(RunAll({{sql, values}}).front());
  }

  std::vector<SqlRows> RunAll(const std::vector<SqlStatement>& statements) override {
    const size_t first = Queue().size();
    for (const auto& st : statements) Add(st.sql, st.values);
    const auto results = Flush();
    std::vector<SqlRows> out;
    for (size_t i = first; i < results.size(); ++i) out.push_back(Rows(results[i]));
    return out;
  }

  void Send(const std::string& sql, const std::vector<SqlValue>& values) override {
    Queue();
    Add(sql, values);
  }

  void Exec(const std::string& sql) override {
    Queue();
    Flush();
    c_.Exec(sql);
  }

  // Ends the transaction with what is still queued; nothing at all when nothing was asked.
  void Commit() {
    if (!begin_) {
      if (!pending_.empty()) Flush();
      return;
    }
    if (!begun_ && pending_.empty()) return;
    Queue();
    pending_.push_back({"COMMIT", {}, true});
    Flush();
  }

 private:
  // The statements queued so far, BEGIN first when the transaction has not begun.
  std::vector<PgConnection::Statement>& Queue() {
    if (!begun_ && begin_) pending_.push_back({begin_, {}, true});
    begun_ = true;
    return pending_;
  }

  void Add(const std::string& sql, const std::vector<SqlValue>& values) {
    PgConnection::Statement st{Dialect().Statement(sql), {}, false};
    st.params.reserve(values.size());
    for (const SqlValue& v : values) st.params.push_back(v.IsNull() ? PgConnection::Param() : PgConnection::Param(v.Text()));
    pending_.push_back(std::move(st));
  }

  std::vector<PgConnection::Result> Flush() {
    auto list = std::move(pending_);
    pending_.clear();
    return c_.Pipeline(list);
  }

  static SqlRows Rows(const PgConnection::Result& r) {
    const int columns = r.Columns();
    SqlRows rows(columns);
    for (int i = 0; i < r.Rows(); ++i)
      for (int col = 0; col < columns; ++col) rows.Add(r.IsNull(i, col) ? SqlValue() : SqlValue(r.Text(i, col)));
    rows.SetChanged(r.Changed());
    return rows;
  }

  PgConnection& c_;
  const char* begin_;
  bool begun_ = false;
  std::vector<PgConnection::Statement> pending_;
};

void RollBack(PgConnection& c) {
  if (!c.Healthy()) return;
  try {
    c.Exec("ROLLBACK");
  } catch (...) {
    // The connection is remade on its next use.
  }
}

}  // namespace

PgDatabase::PgDatabase(const std::string& address, int connections)
    : readers_(address, connections, &Setup), writers_(address, connections, &Setup) {
  // Refused now rather than on the first request.
  auto c = writers_.Get();
}

void PgDatabase::RunWrite(const Unit& unit) {
  for (int attempt = 1;; ++attempt) {
    auto c = writers_.Get();
    try {
      PgSession s(*c, "BEGIN");
      unit(s);
      s.Commit();
      return;
    } catch (const std::exception& e) {
      RollBack(*c);
      if (attempt < 3 && IsRetryable(e)) continue;
      throw;
    }
  }
}

void PgDatabase::RunRead(const Unit& unit, bool snapshot) {
  auto c = readers_.Get();
  PgSession s(*c, snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : nullptr);
  try {
    unit(s);
    s.Commit();
  } catch (...) {
    RollBack(*c);
    throw;
  }
}

}  // namespace brontix::server
