#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

// The sort keys at which each page of "/levels" begins, so that page 9,999 is one
// index seek like page 0 instead of a scan past 99,990 rows. The keys are made by one
// pass over the index on a thread of their own, never on a request's path: again after
// a write, at most every maxAge, or (other processes write too) every maxAge. In between,
// pages start from slightly old keys, which moves them no more than offsets on changing
// data would; until the first keys exist a page starts by its offset.
class PageAnchors {
 public:
  struct Key {
    std::int64_t value = 0;  // the sort column
    std::int64_t seq = 0;    // the unique tie-break
  };
  // Every perPage-th key in the order, from the first row.
  using Scan = std::function<std::vector<Key>(LevelOrder order, int perPage)>;
  // Where a page starts: at or after `from` (from the top when absent), skipping `skip` rows.
  struct Start {
    std::optional<Key> from;
    std::int64_t skip = 0;
  };

  // With onlyOnChange the keys are made again only after Changed(); without it whenever old.
  PageAnchors(bool onlyOnChange, std::chrono::milliseconds maxAge, Scan scan);
  ~PageAnchors();
  PageAnchors(const PageAnchors&) = delete;
  PageAnchors& operator=(const PageAnchors&) = delete;

  Start For(LevelOrder order, std::int64_t page, int perPage);
  // A write may have moved rows between pages.
  void Changed();

 private:
  struct Table {
    std::vector<Key> keys;
    int perPage = 0;   // of the keys held
    int wanted = 0;    // asked for; 0 until the first page past the first
    std::uint64_t version = 0;
    std::chrono::steady_clock::time_point built;
  };
  void Run();
  bool Due(const Table& t, std::chrono::steady_clock::time_point now) const;

  const bool onlyOnChange_;
  const std::chrono::milliseconds maxAge_;
  const Scan scan_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<Table, 3> tables_;
  std::uint64_t version_ = 1;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace brontix::server
