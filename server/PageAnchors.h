#pragma once

#include <array>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "server/Store.h"

namespace brontix::server {

// The sort keys at which each page of "/levels" begins, so that page 9,999 is one
// index seek like page 0 instead of a scan past 99,990 rows. Rebuilt by one pass
// over the index when older than a moment and the levels may have changed; in
// between, pages start from slightly old keys, which moves them no more than
// offsets on changing data would.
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

  // With onlyOnChange the keys are rebuilt only after Changed(); without it (other
  // processes write too) whenever they are old.
  explicit PageAnchors(bool onlyOnChange, std::chrono::milliseconds maxAge = std::chrono::milliseconds(2000))
      : onlyOnChange_(onlyOnChange), maxAge_(maxAge) {}

  Start For(LevelOrder order, std::int64_t page, int perPage, const Scan& scan);
  // A write may have moved rows between pages.
  void Changed();

 private:
  struct Table {
    std::vector<Key> keys;
    int perPage = 0;
    std::uint64_t version = 0;
    std::chrono::steady_clock::time_point built;
    bool valid = false;
    bool building = false;
  };

  const bool onlyOnChange_;
  const std::chrono::milliseconds maxAge_;
  std::mutex mutex_;
  std::condition_variable built_;
  std::array<Table, 3> tables_;
  std::uint64_t version_ = 1;
};

}  // namespace brontix::server
