#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "server/SqliteConnection.h"

namespace brontix::server {

// The one connection that writes, run by its own thread. With group commit every
// write waiting when a transaction starts goes into it, each inside its own
// savepoint, and all of them share one COMMIT and so one sync; a caller returns
// only after the sync that made its write durable. Without it each write is its
// own transaction. A lock held by another process fails the writes with StoreBusy
// once lockWait has passed.
class SqliteWriter {
 public:
  SqliteWriter(std::unique_ptr<SqliteConnection> connection, bool groupCommit);
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Runs work(connection) in the next transaction; returns its result once committed.
  template <class Work>
  auto Run(Work&& work) -> std::invoke_result_t<Work&, SqliteConnection&> {
    using T = std::invoke_result_t<Work&, SqliteConnection&>;
    if constexpr (std::is_void_v<T>) {
      Submit([&](SqliteConnection& c) { work(c); });
    } else {
      std::optional<T> result;
      Submit([&](SqliteConnection& c) { result.emplace(work(c)); });
      return std::move(*result);
    }
  }

  // Writes queued and not yet taken into a transaction.
  size_t Waiting();

 private:
  // Each caller waits on its own promise, so a finished batch wakes only its callers, once each.
  // Shared with the writer, which may still be inside set_value when its caller has gone.
  struct Job {
    std::function<void(SqliteConnection&)> work;
    std::exception_ptr error;
    std::promise<void> done;
  };

  void Submit(std::function<void(SqliteConnection&)> work);
  void Loop();
  // False when the lock could not be had.
  bool RunBatch(std::deque<std::shared_ptr<Job>>& batch);

  std::unique_ptr<SqliteConnection> c_;
  const bool groupCommit_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brontix::server
