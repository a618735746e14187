/*
 * Finds where an object lies by recursing up to the canvas, then placing each rectangle inside its
 * parent's. LayoutChild picks one of three rules for that: a grid cell, a list slot or the
 * object's own anchors. RectOf and ChildRects both hand it the number and length of the siblings
 * before the object, so the two must count siblings in the same way.
 */
#include "interface/Layout.h"

#include <algorithm>

#include "interface/UiState.h"
#include "platform/Engine.h"
#include "platform/Layouts.h"

namespace brontix {

Rect Layout::RectOf(const Engine& e, const Object& o) { return RectOf(o, UiState::CanvasOf(e)); }

Rect Layout::RectOf(const Object& o, Vec2 canvas) {
  const Object* p = o.parent();
  Rect pr = p ? RectOf(*p, canvas) : Rect{0, 0, canvas.x, canvas.y};
  int index = 0;
  const ListLayout* l = p ? p->Get<ListLayout>() : nullptr;
  float along = l ? l->padding : 0;
  if (p && (p->Get<GridLayout>() || l)) {
    // Inactive and destroyed siblings take no slot. With padding 10, spacing 5 and earlier widths
    // 100 and 50, along ends at 10 + 105 + 55 = 170.
    for (auto& c : p->children()) {
      if (c.get() == &o) break;
      if (c->activeSelf() && !c->destroyed()) {
        ++index;
        if (l) along += (l->horizontal ? c->rect.sizeDelta.x : c->rect.sizeDelta.y) + l->spacing;
      }
    }
  }
  return LayoutChild(o, p, pr, index, along, Mirrors(p));
}

bool Layout::Mirrors(const Object* p) {
  return p && p->Get<MirroredRightToLeft>() && UiState::RightToLeft(p->engine());
}

std::vector<Rect> Layout::ChildRects(const Object& p, const Rect& pr) {
  std::vector<Rect> out;
  out.reserve(p.children().size());
  const ListLayout* l = p.Get<ListLayout>();
  int index = 0;
  float along = l ? l->padding : 0;
  const bool mirror = Mirrors(&p);
  for (auto& c : p.children()) {
    // An inactive child gets a rectangle too, at the slot the next active one also gets, so the
    // result matches p.children() index for index.
    out.push_back(LayoutChild(*c, &p, pr, index, along, mirror));
    if (c->activeSelf() && !c->destroyed()) {
      ++index;
      if (l) along += (l->horizontal ? c->rect.sizeDelta.x : c->rect.sizeDelta.y) + l->spacing;
    }
  }
  return out;
}

Rect Layout::LayoutChild(const Object& o, const Object* p, const Rect& pr, int index, float alongBefore,
                         bool mirror) {
  Rect r;
  if (p && p->Get<GridLayout>()) {
    const GridLayout& g = *p->Get<GridLayout>();
    // Zero columns would make the modulo divide by zero. With 3 columns, index 7 lands in column
    // 1, row 2.
    int cols = std::max(1, g.columns);
    int col = index % cols, row = index / cols;
    float x = pr.x + g.padLeft + col * (g.cellSize.x + g.spacing.x);
    float top = pr.y + pr.h - g.padTop - row * (g.cellSize.y + g.spacing.y);
    r = {x, top - g.cellSize.y, g.cellSize.x, g.cellSize.y};
  } else if (p && p->Get<ListLayout>()) {
    const ListLayout& l = *p->Get<ListLayout>();
    const float along = alongBefore;  // padding included
    Vec2 size = o.rect.sizeDelta;
    if (l.horizontal) {
      float y = l.centerCross ? pr.y + (pr.h - size.y) / 2 : pr.y + pr.h - size.y;
      r = {pr.x + along, y, size.x, size.y};
    } else {
      float x = l.centerCross ? pr.x + (pr.w - size.x) / 2 : pr.x;
      r = {x, pr.y + pr.h - along - size.y, size.x, size.y};
    }
  } else {
    const RectTransform& t = o.rect;
    Vec2 size = o.rect.sizeDelta;
    // A fitting list takes its length from its active children, not from sizeDelta or anchors:
    // padding 10, three children of 50 and spacing 5 give 20 + 150 + 10 = 180.
    if (const ListLayout* own = o.Get<ListLayout>(); own && own->fitContent) {
      float total = own->padding * 2;
      int shown = 0;
      for (auto& c : o.children())
        if (c->activeSelf() && !c->destroyed()) {
          total += own->horizontal ? c->rect.sizeDelta.x : c->rect.sizeDelta.y;
          ++shown;
        }
      if (shown > 1) total += own->spacing * (shown - 1);
      (own->horizontal ? size.x : size.y) = total;
    } else {
      // Anchors 0 to 1 in a parent 800 wide with sizeDelta -40 give a width of 760.
      size.x += (t.anchorMax.x - t.anchorMin.x) * pr.w;
      size.y += (t.anchorMax.y - t.anchorMin.y) * pr.h;
    }
    float ax = pr.x + pr.w * (t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x);
    float ay = pr.y + pr.h * (t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y);
    float px = ax + t.anchoredPosition.x, py = ay + t.anchoredPosition.y;
    r = {px - size.x * t.pivot.x, py - size.y * t.pivot.y, size.x, size.y};
    // Content inside a scroll view moves up as the view scrolls down.
    if (p && p->Get<ScrollView>() && r.h > pr.h) {
      float hidden = r.h - pr.h;
      // Position 1 adds nothing and 0 the whole hidden height: content 1000 high in a view of 400,
      // at position 0.25, rises by 450.
      r.y += hidden * (1 - std::clamp(p->Get<ScrollView>()->position, 0.0f, 1.0f));
    }
  }
  // Done last, so it flips all three kinds of placing: in a parent 800 wide at 0, a child 100 wide
  // at 20 moves to 680.
  if (mirror) r.x = 2 * pr.x + pr.w - r.x - r.w;
  return r;
}

}  // namespace brontix
