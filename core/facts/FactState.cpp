#include "core/facts/FactState.h"

#include <algorithm>

namespace brontix::facts {

bool FactState::everRight() const {
  return std::any_of(recent.begin(), recent.end(), [](const FactAnswer& a) { return a.right; });
}

}  // namespace brontix::facts
