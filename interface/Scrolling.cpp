/*
 * Turns a distance into a change of the scroll view's position, a fraction from 0 to 1.
 */
#include "interface/Scrolling.h"

#include <algorithm>

#include "interface/Layout.h"
#include "platform/Layouts.h"
#include "platform/Object.h"

namespace brontix {

bool Scrolling::ScrollBy(const Engine& e, Object& view, float dy) {
  ScrollView* s = view.Get<ScrollView>();
  if (!s) return false;
  float viewH = Layout::RectOf(e, view).h;
  float hidden = 0;
  for (auto& c : view.children())
    if (!c->destroyed() && c->activeSelf()) hidden = std::max(hidden, Layout::RectOf(e, *c).h - viewH);
  if (hidden <= 0) return true;
  // With 500 units hidden, dy = 100 takes position from 1 to 0.8.
  s->position = std::clamp(s->position - dy / hidden, 0.0f, 1.0f);
  return true;
}

}  // namespace brontix
