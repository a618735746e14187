#include "core/facts/FactState.h"

#include <algorithm>

namespace brontix::facts {

bool FactState::everRight() const {
  return std::any_of(recent.begin(), recent.end(), [](const FactAnswer& a) { return a.right; });
}

bool FactState::needsCheck(std::int64_t now) const {
  return fluent() && !recent.empty() && now - recent.back().at >= std::int64_t{kCheckAfterDays} * 86400;
}

bool FactState::slowing() const {
  // Three right answers in a row, each slower: the fact is slipping before it is missed.
  if (recent.size() < 3) return false;
  const auto n = recent.size();
  const FactAnswer &a = recent[n - 3], &b = recent[n - 2], &c = recent[n - 1];
  return a.right && b.right && c.right && a.ms < b.ms && b.ms < c.ms;
}

Standing FactState::standing() const {
  // Placed beside a fact the child knew, but never answered itself: nothing to show yet.
  if (recent.empty()) return Standing::NotMet;
  if (fluent()) return Standing::Fluent;
  if (!recent.empty() && !recent.back().right) return Standing::NeedsPractice;
  return Standing::RightButSlow;
}

}  // namespace brontix::facts
