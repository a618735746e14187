#include "core/facts/FactBook.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brontix::facts {

namespace {
// Play days looked back over for the child's pace.
constexpr size_t kPaceDays = 9;
}  // namespace

std::optional<int> FactBook::Index(int m, int t) {
  if (m < 1 || m > 12 || t < 1 || t > 12) return std::nullopt;
  return (m - 1) * 12 + (t - 1);
}

bool FactBook::FollowsRule(int index, int table) {
  const int m = M(index), t = T(index);
  if (m != table && t != table) return false;
  // 11 x 4 = 44, but 11 x 12 is learnt like any other fact.
  return table != 11 || (m == 11 ? t : m) <= 9;
}

bool FactBook::ValidFluencySeconds(int seconds) {
  return seconds == 0 || (seconds >= kMinFluencySeconds && seconds <= kMaxFluencySeconds);
}

double FactBook::PlayGapDays() const {
  std::vector<std::int64_t> days;
  for (const FactState& s : states_)
    for (const FactAnswer& a : s.recent) days.push_back(DayOf(a.at));
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  if (days.size() > kPaceDays) days.erase(days.begin(), days.end() - kPaceDays);
  if (days.size() < 2) return 1;
  std::vector<std::int64_t> gaps;
  for (size_t i = 1; i < days.size(); ++i) gaps.push_back(days[i] - days[i - 1]);
  // The lower median: a child who plays every 2 or 3 days is given 2.
  const auto mid = gaps.begin() + static_cast<std::ptrdiff_t>((gaps.size() - 1) / 2);
  std::nth_element(gaps.begin(), mid, gaps.end());
  return std::clamp(static_cast<double>(*mid), 1.0, kMaxWiden);
}

double FactBook::IntervalDays(int box) const {
  const double base = kIntervalDays[static_cast<size_t>(std::clamp(box, 1, FactState::kMaxBox) - 1)];
  // A fact met only lately is lost in a long gap: it comes back on the next play day, whatever the pace.
  if (box < kFirstWidenedBox) return base;
  return std::max(base, std::min<double>(kMaxIntervalDays, base * PlayGapDays()));
}

double FactBook::Recall(int index, std::int64_t now) const {
  const FactState& s = at(index);
  if (!s.met()) return 0;
  double halfLife = IntervalDays(s.box);
  const std::int64_t last =
      s.recent.empty() ? s.due - static_cast<std::int64_t>(halfLife * kDay) : s.recent.back().at;
  if (!s.recent.empty() && !(s.recent.back().right && InTime(s.recent.back().ms))) halfLife *= 0.5;
  if (s.slowing()) halfLife *= 0.7;
  return std::pow(2.0, -static_cast<double>(now - last) / (halfLife * kDay));
}

void FactBook::Place(int index, std::int64_t at, bool answered) {
  FactState& s = states_[static_cast<size_t>(index)];
  s.box = kPlacedBox;
  double days = IntervalDays(kPlacedBox);
  // Answered fast: back when a second fast day can make it fluent.
  if (answered) days = std::min<double>(days, FactState::kFluentSpacingDays);
  s.due = at + static_cast<std::int64_t>(days * kDay);
  if (answered) s.fastDays = {DayOf(at)};
}

FactBook::Outcome FactBook::Record(int index, const FactAnswer& a) {
  FactState& s = at(index);
  Outcome out;
  out.firstMeeting = !s.asked();
  const bool wasFluent = s.fluent();
  const bool fast = a.right && InTime(a.ms);
  // A fact missed earlier today and now answered well is relearnt, not yet remembered.
  const bool missedToday = !s.recent.empty() && DayOf(s.recent.back().at) == DayOf(a.at) &&
                           !(s.recent.back().right && InTime(s.recent.back().ms));

  s.recent.push_back(a);
  while (s.recent.size() > FactState::kKeptAnswers) s.recent.pop_front();

  if (out.firstMeeting) {
    // Placement: what the child already knows skips the introduction; the rest waits for it.
    if (!fast) return out;
    out.placed = true;
    Place(index, a.at, true);
    if (!at(Reverse(index)).asked()) Place(Reverse(index), a.at, false);
    for (int table : kRuleTables) {
      if (!FollowsRule(index, table)) continue;
      std::vector<int> members;
      int known = 0;
      for (int i = 0; i < kFacts; ++i)
        if (FollowsRule(i, table)) {
          members.push_back(i);
          known += at(i).box >= kPlacedBox && !at(i).fastDays.empty() ? 1 : 0;
        }
      if (known < kRuleSample) continue;
      for (int i : members)
        if (!at(i).asked()) Place(i, a.at, false);
    }
    return out;
  }

  if (fast) {
    const std::int64_t day = DayOf(a.at);
    auto it = std::lower_bound(s.fastDays.begin(), s.fastDays.end(), day);
    if (it == s.fastDays.end() || *it != day) s.fastDays.insert(it, day);
    while (s.fastDays.size() > FactState::kKeptDays) s.fastDays.erase(s.fastDays.begin());
    if (missedToday) {
      s.box = std::max(s.box, 1);
      // A slip on a fact well known, put right the same day, is not relearning: it comes back
      // on the day another fast answer can make it fluent again, not tomorrow as well.
      s.due = a.at + (s.box >= kPlacedBox ? FactState::kFluentSpacingDays : 1) * kDay;
    } else if (!s.met() || s.dueAt(a.at)) {
      s.box = std::min(s.box + 1, FactState::kMaxBox);
      double days = IntervalDays(s.box);
      // Getting slower: back sooner, before it is lost.
      if (s.slowing()) days = std::max(1.0, days / 2);
      // Fast but not yet fluent: back as soon as another fast day could make it fluent.
      if (!s.fluent()) days = std::min<double>(days, FactState::kFluentSpacingDays);
      s.due = a.at + static_cast<std::int64_t>(days * kDay);
    }
  } else {
    if (wasFluent) {
      // It was known: one step back, not to the start, but fluent only when shown again.
      s.box = std::max(1, s.box - 1);
      s.fastDays.clear();
    } else {
      s.box = 1;
      if (!a.right) s.fastDays.clear();
    }
    s.due = a.at;
  }
  out.becameFluent = !wasFluent && s.fluent();
  return out;
}

int FactBook::FluentCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const FactState& s) { return s.fluent(); }));
}

int FactBook::MetCount() const {
  return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const FactState& s) { return s.asked(); }));
}

}  // namespace brontix::facts
