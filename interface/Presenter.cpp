/*
 * Builds the list of shown items, turns it into draw commands and keeps the list of the last Frame
 * for input to work on. Taps, keys and the wheel go through Seen, so they meet the same rectangles
 * the player is looking at, even if the tree has changed since. Snapshot shares the drawing path
 * but stores nothing.
 */
#include "interface/Presenter.h"

#include "interface/CommandBuilder.h"
#include "interface/Scrolling.h"
#include "interface/UiState.h"
#include "platform/Layouts.h"
#include "platform/Engine.h"

namespace brontix {

DrawFrame Presenter::Frame(PictureSizes& sizes, double now) {
  drawn_ = ShownTree::Build(engine_, animations_, now);
  framed_ = true;
  return Commands(drawn_, sizes, now);
}

DrawFrame Presenter::Snapshot(PictureSizes& sizes, double now) {
  return Commands(ShownTree::Build(engine_, animations_, now), sizes, now);
}

const std::vector<ShownItem>& Presenter::Shown(double now) {
  // Once a frame has been drawn, `now` no longer matters here. The reference is to a member that
  // the next Frame or Peek overwrites, so don't hold it across frames.
  if (framed_) return drawn_;
  peeked_ = ShownTree::Peek(engine_, animations_, now);
  return peeked_;
}

void Presenter::Wheel(Vec2 p, int notches) {
  const std::vector<ShownItem>& items = Seen();
  // Back to front, so the innermost or topmost scroll view under the point takes the wheel and
  // those behind it stay still.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->object->Get<ScrollView>() || !it->rect.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    // ScrollBy counts downwards, hence the minus: two notches up are -240 units.
    Scrolling::ScrollBy(engine_, *it->object, -notches * kWheelStep);
    return;
  }
}

const std::vector<ShownItem>& Presenter::Seen() {
  return Shown(engine_.clock().realTime());
}

DrawFrame Presenter::Commands(const std::vector<ShownItem>& items, PictureSizes& sizes,
                              double now) const {
  DrawFrame frame = CommandBuilder::Build(items, UiState::CanvasOf(engine_), sizes, now);
  Object* o = input_.ring();
  if (!o) return frame;
  for (const ShownItem& item : items) {
    if (item.object != o) continue;
    // A frame of two bands just outside the control: dark, then amber inside it.
    auto band = [&](float out, float width, const Color& c) {
      Rect r = item.rect;
      Rect e{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
      float w = width;
      // The side bars are shortened by both widths so that the corners are painted once.
      for (Rect side : {Rect{e.x, e.y, e.w, w}, Rect{e.x, e.y + e.h - w, e.w, w},
                        Rect{e.x, e.y + w, w, e.h - 2 * w}, Rect{e.x + e.w - w, e.y + w, w, e.h - 2 * w}})
        frame.commands.push_back({.kind = DrawCommand::Kind::Rect, .rect = side, .color = c});
    };
    // The dark band runs from 21 to 14 units outside the control, the amber one from 14 to its
    // edge.
    band(kRingWidth * 1.5f, kRingWidth * 0.5f, kRingEdge);
    band(kRingWidth, kRingWidth, kRing);
    break;
  }
  return frame;
}

}  // namespace brontix
