/*
 * Derives a fact's standing from its stored state; the first test that fits wins, so box 0 means
 * NotMet whatever answers are kept.
 */
#include "core/facts/FactState.h"

#include <algorithm>

namespace brontix::facts {

bool FactState::everRight() const {
  return std::any_of(recent.begin(), recent.end(), [](const FactAnswer& a) { return a.right; });
}

Standing FactState::standing() const {
  if (!met()) return Standing::NotMet;
  if (fluent()) return Standing::Fluent;
  if (!recent.empty() && !recent.back().right) return Standing::NeedsPractice;
  return Standing::RightButSlow;
}

}  // namespace brontix::facts
