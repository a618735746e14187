#include "server/SqliteWriter.h"

#include "server/StoreBusy.h"

namespace brontix::server {
namespace {

// A batch larger than this would only make its first caller wait longer.
constexpr size_t kMaxBatch = 256;

}  // namespace

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, bool groupCommit)
    : c_(std::move(connection)), groupCommit_(groupCommit), thread_([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  thread_.join();
}

size_t SqliteWriter::Waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void SqliteWriter::Submit(std::function<void(SqliteConnection&)> work) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  auto done = job->done.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  queued_.notify_one();
  done.get();
  if (job->error) std::rethrow_exception(job->error);
}

void SqliteWriter::Loop() {
  for (;;) {
    std::deque<std::shared_ptr<Job>> batch;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const size_t take = groupCommit_ ? std::min(queue_.size(), kMaxBatch) : 1;
      for (size_t i = 0; i < take; ++i) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    const bool busy = !RunBatch(batch);
    {
      std::lock_guard lock(mutex_);
      // Those that came while the lock was waited for would only wait for it again.
      while (busy && !queue_.empty()) {
        queue_.front()->error = batch.front()->error;
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    for (const auto& j : batch) j->done.set_value();
  }
}

bool SqliteWriter::RunBatch(std::deque<std::shared_ptr<Job>>& batch) {
  SqliteConnection& c = *c_;
  try {
    c.Exec("BEGIN IMMEDIATE");
  } catch (const StoreBusy&) {
    for (const auto& j : batch) j->error = std::current_exception();
    return false;
  } catch (...) {
    for (const auto& j : batch) j->error = std::current_exception();
    return true;
  }
  try {
    for (const auto& j : batch) {
      // A failing write takes back only its own changes, not its neighbours'.
      c.Exec("SAVEPOINT job");
      try {
        j->work(c);
        c.Exec("RELEASE job");
      } catch (...) {
        j->error = std::current_exception();
        c.Exec("ROLLBACK TO job");
        c.Exec("RELEASE job");
      }
    }
    c.Exec("COMMIT");
  } catch (...) {
    // Nothing of this batch reached the disk: no caller may hear otherwise.
    const auto error = std::current_exception();
    try {
      c.Exec("ROLLBACK");
    } catch (...) {
    }
    for (const auto& j : batch)
      if (!j->error) j->error = error;
  }
  return true;
}

}  // namespace brontix::server
