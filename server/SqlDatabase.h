#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "server/SqlSession.h"

namespace brontix::server {

// One set of tables with its own schema version: steps[v] takes it from version v to v + 1,
// then afterSteps runs in the same transaction.
struct SqlSchema {
  const char* versionTable;  // a one-row table of its own
  long long lockKey;         // any number, one per set of tables
  std::vector<const char*> steps;  // schema text for SqlDialect::Schema
  std::function<void(SqlSession&)> afterSteps;
  // On SQLite the version lives in PRAGMA user_version instead, where files have always kept it.
  bool userVersion = false;
};

// A database the stores use through sessions: units of work that write, each all or
// nothing and durable before the call returns, and reads beside them.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  virtual const SqlDialect& Dialect() const = 0;

  // Runs work(session) in one write transaction and returns its result once committed. On
  // PostgreSQL work may run again when the database asks for a retry, so it keeps no state.
  template <class Work>
  auto Write(Work&& work) -> std::invoke_result_t<Work&, SqlSession&> {
    const Waiting waiting(writes_);
    return Call(work, [&](const Unit& u) { RunWrite(u); });
  }
  // Writes asked for and not yet done (queued or running), for the metrics.
  std::size_t WritesWaiting() const { return writes_; }
  // Runs work(session) on a reader; with snapshot every statement sees the same moment.
  template <class Work>
  auto Read(Work&& work, bool snapshot = false) -> std::invoke_result_t<Work&, SqlSession&> {
    return Call(work, [&](const Unit& u) { RunRead(u, snapshot); });
  }

  // Brings the tables up to date, one server at a time; throws when they are newer than this build.
  void Migrate(const SqlSchema& schema);

 protected:
  using Unit = std::function<void(SqlSession&)>;
  struct Waiting {
    explicit Waiting(std::atomic<std::size_t>& n) : n_(n) { ++n_; }
    ~Waiting() { --n_; }
    std::atomic<std::size_t>& n_;
  };
  std::atomic<std::size_t> writes_{0};
  virtual void RunWrite(const Unit& unit) = 0;
  virtual void RunRead(const Unit& unit, bool snapshot) = 0;

 private:
  template <class Work, class Runner>
  static auto Call(Work& work, Runner&& run) -> std::invoke_result_t<Work&, SqlSession&> {
    using T = std::invoke_result_t<Work&, SqlSession&>;
    if constexpr (std::is_void_v<T>) {
      run([&](SqlSession& s) { work(s); });
    } else {
      std::optional<T> result;
      run([&](SqlSession& s) { result.emplace(work(s)); });
      return std::move(*result);
    }
  }
};

}  // namespace brontix::server
