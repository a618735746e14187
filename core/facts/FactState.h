#pragma once
// What is known about one times-table fact m x t: its box (0 = not learnt yet, 1..5), when it
// is next due, the last few answers with their times and the days it was answered right in time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace brontix::facts {

// Where a fact stands, as the heatmap and the teacher's pages show it: never met; last
// answered wrong; last answered right but not yet fast on days 3 days apart; fluent.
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
  // Fast on two days at least this far apart: one good afternoon is not yet memory.
  static constexpr int kFluentSpacingDays = 3;
  // A fluent fact unanswered this long is shown as needing a check.
  static constexpr int kCheckAfterDays = 30;

  int box = 0;
  std::int64_t due = 0;                // Unix seconds; meaningless in box 0
  std::deque<FactAnswer> recent;       // oldest first
  std::vector<std::int64_t> fastDays;  // UTC day numbers, ascending, distinct

  // In the boxes: placed, or learnt since it was first shown.
  bool met() const { return box > 0; }
  // Asked at least once: its placement question is behind it.
  bool asked() const { return box > 0 || !recent.empty(); }
  bool fluent() const { return fastDays.size() >= 2 && fastDays.back() - fastDays.front() >= kFluentSpacingDays; }
  // Fluent, but not answered for kCheckAfterDays: "fluent, needs a check".
  bool needsCheck(std::int64_t now) const;
  // Due on a day is due all that day: yesterday's session at 4:05 is not missed by today's at 4.
  bool dueAt(std::int64_t now) const { return box > 0 && due / 86400 <= now / 86400; }
  // Answered right at least once among the kept answers.
  bool everRight() const;
  // The last answers right in time each slower than the one before.
  bool slowing() const;
  Standing standing() const;
};

}  // namespace brontix::facts
