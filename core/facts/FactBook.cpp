/*
 * Moves a player's fact states as answers come in. Record first reads what the fact was before the
 * answer, then changes its box, due date and fast days, and reports the difference. The counts
 * scan the states at each call, so Record has no totals to keep in step.
 */
#include "core/facts/FactBook.h"

#include <algorithm>

namespace brontix::facts {

std::optional<int> FactBook::Index(int m, int t) {
  if (m < 1 || m > 12 || t < 1 || t > 12) return std::nullopt;
  return (m - 1) * 12 + (t - 1);
}

bool FactBook::ValidFluencySeconds(int seconds) {
  return seconds == 0 || (seconds >= kMinFluencySeconds && seconds <= kMaxFluencySeconds);
}

FactBook::Outcome FactBook::Record(int index, const FactAnswer& a) {
  FactState& s = at(index);
  Outcome out;
  out.firstMeeting = !s.met();
  const bool wasFluent = s.fluent();
  // A fact missed earlier today and now answered well is relearnt, not yet remembered.
  const bool missedToday = !s.recent.empty() && DayOf(s.recent.back().at) == DayOf(a.at) &&
                           !(s.recent.back().right && InTime(s.recent.back().ms));

  s.recent.push_back(a);
  while (s.recent.size() > FactState::kKeptAnswers) s.recent.pop_front();

  if (a.right && InTime(a.ms)) {
    // A right but slow answer earlier the same day counts as a miss here too.
    if (missedToday) {
      s.box = 1;
      s.due = a.at + kDay;
    } else if (!s.met() || s.due <= a.at) {
      s.box = std::min(s.box + 1, FactState::kMaxBox);
      // A due fact in box 2 moves to box 3 and comes back in 4 days; one in box 5 stays there and
      // gets 16.
      s.due = a.at + static_cast<std::int64_t>(kIntervalDays[static_cast<size_t>(s.box - 1)]) * kDay;
    }
    const std::int64_t day = DayOf(a.at);
    auto it = std::lower_bound(s.fastDays.begin(), s.fastDays.end(), day);
    // Two fast answers on one day count once towards fluency.
    if (it == s.fastDays.end() || *it != day) s.fastDays.insert(it, day);
    while (s.fastDays.size() > FactState::kKeptDays) s.fastDays.erase(s.fastDays.begin());
  } else {
    s.box = 1;
    s.due = a.at;
    // A slow right answer keeps the fast days, so a fluent fact stays fluent even in box 1.
    if (!a.right) s.fastDays.clear();
  }
  out.becameFluent = !wasFluent && s.fluent();
  return out;
}

int FactBook::FluentCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const FactState& s) { return s.fluent(); }));
}

int FactBook::MetCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const FactState& s) { return s.met(); }));
}

}  // namespace brontix::facts
