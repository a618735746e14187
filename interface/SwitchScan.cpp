#include "interface/SwitchScan.h"

#include <algorithm>
#include <cmath>

#include "interface/InputRouter.h"
#include "platform/Layouts.h"
#include "platform/Object.h"

namespace brontix {

namespace {

// The grid a control is a cell of, or null.
const Object* GridOf(const Object* o) {
  const Object* p = o->parent();
  return p && p->Get<GridLayout>() ? p : nullptr;
}

Rect RectOf(const Object* o, const std::vector<ShownItem>& items) {
  for (const ShownItem& i : items)
    if (i.object == o) return i.rect;
  return {};
}

}  // namespace

std::vector<SwitchScan::Stop> SwitchScan::Stops(const std::vector<ShownItem>& items, Vec2 canvas) const {
  std::vector<Object*> order = InputRouter::Focusable(items, canvas);
  std::vector<Stop> stops;
  if (!row_.empty()) {
    for (const Ref<Object>& r : row_)
      if (Object* o = r.get(); o && std::find(order.begin(), order.end(), o) != order.end()) stops.push_back({o});
    if (!stops.empty()) return stops;
  }
  // A grid's controls in one row (their middles level with each other) are one stop.
  for (Object* o : order) {
    const Object* grid = GridOf(o);
    if (grid) {
      const float y = RectOf(o, items).Center().y;
      auto same = std::find_if(stops.begin(), stops.end(), [&](const Stop& s) {
        return GridOf(s.front()) == grid && std::abs(RectOf(s.front(), items).Center().y - y) < 1;
      });
      if (same != stops.end()) {
        same->push_back(o);
        continue;
      }
    }
    stops.push_back({o});
  }
  return stops;
}

void SwitchScan::Resume(double now, const std::vector<Stop>& stops, const Object* at) {
  seen_ = stops;
  startedAt_ = now;
  for (size_t i = 0; i < stops.size(); ++i)
    if (std::find(stops[i].begin(), stops[i].end(), at) != stops[i].end())
      startedAt_ = now - static_cast<double>(i) * stepSeconds;
}

size_t SwitchScan::Step(double now) const {
  // A hair's tolerance: a step of 2 s is 120 frames exactly, never 121.
  const double steps = std::floor((now - startedAt_) / stepSeconds + 1e-6);
  return static_cast<size_t>(std::max(steps, 0.0));
}

std::vector<Object*> SwitchScan::Ring(double now, const std::vector<ShownItem>& items, Vec2 canvas) {
  if (!on || !scanning_) return {};
  std::vector<Stop> stops = Stops(items, canvas);
  if (stops.empty()) return {};
  if (stops != seen_) Resume(now, stops, nullptr);
  size_t step = Step(now);
  if (!row_.empty() && step >= stops.size()) {
    // A round of the row with no choice: back to the rows, at this one.
    Object* first = row_.front().get();
    row_.clear();
    stops = Stops(items, canvas);
    Resume(now, stops, first);
    step = Step(now);
  }
  return stops[step % stops.size()];
}

Object* SwitchScan::Press(double now, const std::vector<ShownItem>& items, Vec2 canvas) {
  if (!on) return nullptr;
  if (!scanning_) {
    scanning_ = true;
    row_.clear();
    seen_.clear();
    Ring(now, items, canvas);
    return nullptr;
  }
  std::vector<Object*> ring = Ring(now, items, canvas);
  if (ring.empty()) return nullptr;
  if (ring.size() > 1) {
    // A row chosen: its controls one by one, from the first, starting now.
    row_.clear();
    for (Object* o : ring) row_.push_back(o->ref());
    seen_.clear();
    Ring(now, items, canvas);
    return nullptr;
  }
  // The scan goes on from the stop chosen (for a key, its row: the next digit is likely on the
  // keypad too); a screen that changes starts it from the first.
  row_.clear();
  Resume(now, Stops(items, canvas), ring.front());
  return ring.front();
}

}  // namespace brontix
