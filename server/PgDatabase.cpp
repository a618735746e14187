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

class PgSession final : public SqlSession {
 public:
  explicit PgSession(PgConnection& c) : SqlSession(SqlDialect::Postgres()), c_(c) {}

  SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    std::vector<PgConnection::Param> params;
    params.reserve(values.size());
    for (const SqlValue& v : values) params.push_back(v.IsNull() ? PgConnection::Param() : PgConnection::Param(v.Text()));
    const auto r = c_.Run(Dialect().Statement(sql), params);
    const int columns = r.Columns();
    SqlRows rows(columns);
    for (int i = 0; i < r.Rows(); ++i)
      for (int col = 0; col < columns; ++col) rows.Add(r.IsNull(i, col) ? SqlValue() : SqlValue(r.Text(i, col)));
    rows.SetChanged(r.Changed());
    return rows;
  }
  void Exec(const std::string& sql) override { c_.Exec(sql); }

 private:
  PgConnection& c_;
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
      c->Exec("BEGIN");
      PgSession s(*c);
      unit(s);
      c->Exec("COMMIT");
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
  PgSession s(*c);
  if (!snapshot) return unit(s);
  try {
    c->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    unit(s);
    c->Exec("COMMIT");
  } catch (...) {
    RollBack(*c);
    throw;
  }
}

}  // namespace brontix::server
