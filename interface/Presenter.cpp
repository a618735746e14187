/*
 * Builds the shown tree, turns it into draw commands and adds the focus ring after them, so that
 * it lies on top. Frame keeps the tree it drew, and input is then judged against that copy through
 * Seen and Shown, which first run the refresh callback if the copy was marked stale.
 */
#include "interface/Presenter.h"

#include <algorithm>

#include "interface/CommandBuilder.h"
#include "interface/Scrolling.h"
#include "interface/UiState.h"
#include "platform/Layouts.h"
#include "platform/Engine.h"

namespace brontix {

DrawFrame Presenter::Frame(PictureSizes& sizes, double now) {
  const DrawLook look = look_ ? look_() : DrawLook{};
  // Set before the tree is built, since the build is given these animations.
  animations_.calm = look.calmMotion;
  drawn_ = ShownTree::Build(engine_, animations_, now);
  framed_ = true;
  stale_ = false;
  return Commands(drawn_, sizes, now, look);
}

DrawFrame Presenter::Snapshot(PictureSizes& sizes, double now) {
  const DrawLook look = look_ ? look_() : DrawLook{};
  animations_.calm = look.calmMotion;
  // The tree is passed on as a temporary, so drawn_, framed_ and stale_ keep their values.
  return Commands(ShownTree::Build(engine_, animations_, now), sizes, now, look);
}

const std::vector<ShownItem>& Presenter::Shown(double now) {
  if (stale_ && refresh_) {
    // Cleared before the call, so a refresh that itself asks for Shown does not call itself again.
    stale_ = false;
    refresh_();
  }
  if (framed_) return drawn_;
  // Kept in a member because the caller gets a reference; the next peek overwrites it.
  peeked_ = ShownTree::Peek(engine_, animations_, now);
  return peeked_;
}

void Presenter::Wheel(Vec2 p, int notches) {
  const std::vector<ShownItem>& items = Seen();
  // Searched from the last item back, and only the first scroll view under the point scrolls, so
  // nested lists do not move together.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->object->Get<ScrollView>() || !it->rect.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    Scrolling::ScrollBy(engine_, *it->object, -notches * kWheelStep);
    return;
  }
}

const std::vector<ShownItem>& Presenter::Seen() {
  return Shown(engine_.clock().realTime());
}

DrawFrame Presenter::Commands(const std::vector<ShownItem>& items, PictureSizes& sizes, double now,
                              const DrawLook& look) {
  DrawFrame frame = CommandBuilder::Build(items, UiState::CanvasOf(engine_), sizes, now, look);
  // The switch's scan rings a control or a whole row of the keypad.
  std::vector<Object*> ringed = input_.ScanRing(items);
  // Settled before ring() is read, so the ring drawn is the one left after covered, closed or new
  // screens are dealt with.
  input_.Settle(items);
  if (ringed.empty())
    if (Object* o = input_.ring()) ringed = {o};
  // A control a dialog has covered shows no ring through the dialog's shade.
  if (ringed.empty() || !InputRouter::Reachable(ringed.front(), items)) return frame;
  const Vec2 canvas = UiState::CanvasOf(engine_);
  bool any = false;
  Rect r;
  for (const ShownItem& item : items) {
    if (std::find(ringed.begin(), ringed.end(), item.object) == ringed.end()) continue;
    const Rect& a = item.rect;
    // The first match replaces the empty rectangle, which would otherwise stretch the union
    // towards its own corner.
    if (!any) r = a;
    const float x0 = std::min(r.x, a.x), y0 = std::min(r.y, a.y);
    r = {x0, y0, std::max(r.x + r.w, a.x + a.w) - x0, std::max(r.y + r.h, a.y + a.h) - y0};
    any = true;
  }
  if (any) {
    // A frame of two bands just outside the control: dark, then amber inside it. Where that
    // would fall off the canvas (a control filling the screen) it is drawn just inside.
    const float reach = kRingWidth * 1.5f;
    if (r.x - reach < 0 || r.y - reach < 0 || r.x + r.w + reach > canvas.x || r.y + r.h + reach > canvas.y) {
      // Here w and h hold the right and top edges, not sizes. A control filling a canvas 1000 wide
      // gets x 21 and width 1000 - 0 - 42 = 958.
      const Rect inside{std::max(r.x, 0.0f), std::max(r.y, 0.0f), std::min(r.x + r.w, canvas.x), std::min(r.y + r.h, canvas.y)};
      r = {inside.x + reach, inside.y + reach, inside.w - inside.x - 2 * reach, inside.h - inside.y - 2 * reach};
    }
    auto band = [&](float out, float width, const Color& c) {
      Rect e{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
      float w = width;
      // The upright sides stop short of the top and bottom ones, so no corner is painted twice.
      for (Rect side : {Rect{e.x, e.y, e.w, w}, Rect{e.x, e.y + e.h - w, e.w, w},
                        Rect{e.x, e.y + w, w, e.h - 2 * w}, Rect{e.x + e.w - w, e.y + w, w, e.h - 2 * w}})
        frame.commands.push_back({.kind = DrawCommand::Kind::Rect, .rect = side, .color = c});
    };
    // The dark band runs from 21 to 14 units outside r and the amber one from 14 to 0, so they
    // meet without a gap.
    band(kRingWidth * 1.5f, kRingWidth * 0.5f, kRingEdge);
    band(kRingWidth, kRingWidth, kRing);
  }
  return frame;
}

}  // namespace brontix
