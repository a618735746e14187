#pragma once
// What is known about one times-table fact m x t: its box (0 = not met yet, 1..5), when it is
// next due, the last few answers with their times and the days it was answered right in time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace brontix::facts {

// Where a fact stands, as the heatmap and the teacher's pages show it: never met; last
// answered wrong; last answered right but not yet fast on two days; fluent.
enum class Standing { NotMet, NeedsPractice, RightButSlow, Fluent };

// One answer to a fact, in any of its forms.
struct FactAnswer {
  std::int64_t at = 0;  // Unix seconds
  int ms = 0;           // time taken
  bool right = false;
};

struct FactState {
  static constexpr int kMaxBox = 5;
  static constexpr size_t kKeptAnswers = 5;
  static constexpr size_t kKeptDays = 4;
  static constexpr int kFluentDays = 2;

  int box = 0;
  std::int64_t due = 0;                // Unix seconds; meaningless in box 0
  std::deque<FactAnswer> recent;       // oldest first
  std::vector<std::int64_t> fastDays;  // UTC day numbers, ascending, distinct

  bool met() const { return box > 0; }
  bool fluent() const { return static_cast<int>(fastDays.size()) >= kFluentDays; }
  bool dueAt(std::int64_t now) const { return box > 0 && due <= now; }
  // Answered right at least once among the kept answers.
  bool everRight() const;
  Standing standing() const;
};

}  // namespace brontix::facts
