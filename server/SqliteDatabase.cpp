#include "server/SqliteDatabase.h"

#include <stdexcept>

namespace brontix::server {
namespace {

void Setup(SqliteConnection& c) {
  c.Exec("PRAGMA journal_mode=WAL");
  // FULL: a commit is synced before the reply goes out, so an answered save
  // survives a crash of the machine, not only of the process.
  c.Exec("PRAGMA synchronous=FULL");
  c.Exec("PRAGMA foreign_keys=ON");
  // Each unit's savepoint journal stays in memory instead of a temporary file per batch.
  c.Exec("PRAGMA temp_store=MEMORY");
}

// Waits for another process's lock only a few seconds, so a save fails with 503
// in good time instead of holding its caller.
constexpr int kLockWaitMillis = 3000;

std::unique_ptr<SqliteConnection> OpenWriter(const std::string& path) {
  auto c = std::make_unique<SqliteConnection>(path, kLockWaitMillis);
  // Better refused now than answering "listening" and losing every save.
  if (c->ReadOnly()) throw std::runtime_error("cannot write the database " + path);
  Setup(*c);
  return c;
}

class SqliteSession final : public SqlSession {
 public:
  explicit SqliteSession(SqliteConnection& c) : SqlSession(SqlDialect::Sqlite()), c_(c) {}

  SqlRows Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    auto q = c_.Prepare(sql);
    for (size_t i = 0; i < values.size(); ++i) q.Bind(static_cast<int>(i + 1), values[i]);
    SqlRows rows(q.Columns());
    const int columns = q.Columns();
    while (q.Step())
      for (int col = 0; col < columns; ++col) rows.Add(q.Value(col));
    rows.SetChanged(c_.Changes());
    return rows;
  }
  std::vector<SqlRows> RunAll(const std::vector<SqlStatement>& statements) override {
    std::vector<SqlRows> out;
    for (const auto& st : statements) out.push_back(Run(st.sql, st.values));
    return out;
  }
  void Send(const std::string& sql, const std::vector<SqlValue>& values) override { Run(sql, values); }
  void Exec(const std::string& sql) override { c_.Exec(sql); }

 private:
  SqliteConnection& c_;
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path, int readers, bool groupCommit)
    : writer_(OpenWriter(path), groupCommit), pool_(path, readers, &Setup) {}

void SqliteDatabase::RunWrite(const Unit& unit) {
  writer_.Run([&](SqliteConnection& c) {
    SqliteSession s(c);
    unit(s);
  });
}

void SqliteDatabase::RunRead(const Unit& unit, bool snapshot) {
  auto c = pool_.Reader();
  SqliteSession s(*c);
  if (!snapshot) return unit(s);
  SqliteTransaction t(*c, false);
  unit(s);
}

}  // namespace brontix::server
