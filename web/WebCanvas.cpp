#include "web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace brontix {

// clang-format off
EM_JS(double, js_aspect, (const char* name), { return BrontixPage.aspect(UTF8ToString(name)); });
EM_JS(int, js_width, (), { return BrontixPage.width(); });
EM_JS(int, js_changed, (), { return BrontixPage.takeChanged() ? 1 : 0; });
EM_JS(int, js_height, (), { return BrontixPage.height(); });
EM_JS(void, js_begin, (), { BrontixPage.beginFrame(); });
EM_JS(void, js_end, (int fresh), { BrontixPage.endFrame(fresh); });
EM_JS(void, js_region, (int x, int y, int w, int h, int base, float r, float g, float b), {
  BrontixPage.beginRegion(x, y, w, h, base, r, g, b);
});
EM_JS(void, js_end_region, (), { BrontixPage.endRegion(); });
EM_JS(void, js_target, (int base), { BrontixPage.target(base); });
EM_JS(void, js_drop_base, (), { BrontixPage.dropBase(); });
EM_JS(void, js_rect, (float x, float y, float w, float h, float r, float g, float b, float a, float radius), {
  BrontixPage.fillRect(x, y, w, h, r, g, b, a, radius);
});
EM_JS(void, js_push_clip, (float x, float y, float w, float h), { BrontixPage.pushClip(x, y, w, h); });
EM_JS(void, js_pop_clip, (), { BrontixPage.popClip(); });
EM_JS(void, js_mosaic, (float x, float y, float w, float h, float cell), { BrontixPage.mosaic(x, y, w, h, cell); });
EM_JS(void, js_picture, (const char* name, float x, float y, float w, float h, float sx, float sy, float sw,
                         float sh, float r, float g, float b, float a, int flipX, int flipY, float angle, int still), {
  BrontixPage.drawPicture(UTF8ToString(name), x, y, w, h, sx, sy, sw, sh, r, g, b, a, flipX, flipY, angle, still);
});
EM_JS(void, js_text, (const char* text, const char* font, int bold, float px, int align, int wrap, float x,
                      float y, float w, float h, float r, float g, float b, float a, int caret, float caretW,
                      float usualPx, float pr, float pg, float pb, float pa), {
  BrontixPage.drawText(UTF8ToString(text), UTF8ToString(font), bold, px, align, wrap, x, y, w, h, r, g, b, a,
                       caret, caretW, usualPx, [pr, pg, pb, pa]);
});
// clang-format on

float WebCanvas::Aspect(const std::string& name) {
  if (auto it = aspects_.find(name); it != aspects_.end()) return it->second;
  double a = js_aspect(name.c_str());
  if (a <= 0) return 1.0f;  // not decoded yet
  return aspects_[name] = static_cast<float>(a);
}

long WebCanvas::Paint(const DrawFrame& frame, bool always) {
  // Most frames of a quiet screen are the same as the last: the page keeps what it shows, and
  // of a busy one most is: only the regions that changed are painted again.
  const bool changed = js_changed() != 0;
  const CanvasView view = CanvasView::Fit(js_width(), js_height(), frame.canvas);
  const bool resized = view.windowW != view_.windowW || view.windowH != view_.windowH;
  view_ = view;
  FrameChanges now(frame, &view_);
  RedrawPlan::Step step = plan_.Next(now.Since(shown_), view_, always || changed || resized || !painted_, false, true);
  if (!step.draw) {
    shown_ = std::move(now);
    return 0;
  }
  if (step.dropBase) js_drop_base();
  js_begin();
  const PixelRect all{0, 0, static_cast<float>(view_.windowW), static_cast<float>(view_.windowH)};
  if (step.composeBase) {
    js_target(1);
    PaintRegion(frame, all, 0, now.FirstCommand(step.composeBase), false);
    js_target(0);
  }
  const size_t from = step.baseObjects ? now.FirstCommand(step.baseObjects) : 0;
  if (step.whole) {
    PaintRegion(frame, all, from, frame.commands.size(), step.baseObjects > 0);
  } else {
    for (const PixelRect& r : step.regions) PaintRegion(frame, r, from, frame.commands.size(), step.baseObjects > 0);
  }
  js_end(step.whole && !step.baseObjects);
  ++painted_;
  if (step.whole) ++paintedWhole_;
  shown_ = std::move(now);
  // Composing the base paints the whole window once more.
  return step.composeBase ? static_cast<long>(view_.windowW) * view_.windowH + step.area : step.area;
}

void WebCanvas::PaintRegion(const DrawFrame& frame, const PixelRect& area, size_t from, size_t to, bool base) {
  js_region(static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w), static_cast<int>(area.h),
            base, frame.clear.r, frame.clear.g, frame.clear.b);
  // Whole pixels, as the desktop clips: a clip edge inside a pixel would show a seam.
  PixelRect f = view_.Frame();
  const float fx = std::floor(f.x), fy = std::floor(f.y), fw = std::ceil(f.w), fh = std::ceil(f.h);
  auto meets = [&](const DrawCommand& c) {
    PixelRect r = view_.ToPixels(FrameChanges::Reach(c));
    return r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h && area.y < r.y + r.h;
  };
  // The canvas's clip is lifted for what reaches beyond it, outside any clip of its own.
  bool canvasClip = false;
  int depth = 0;
  for (size_t i = 0; i < std::min(to, frame.commands.size()); ++i) {
    const DrawCommand& c = frame.commands[i];
    const bool clipping = c.kind == DrawCommand::Kind::ClipPush || c.kind == DrawCommand::Kind::ClipPop;
    // Below the kept base, or away from the region: only the clips it sets up count.
    if (!clipping && (i < from || (c.kind != DrawCommand::Kind::Mosaic && !(c.beyondCanvas && c.kind == DrawCommand::Kind::Rect) && !meets(c))))
      continue;
    bool beyond = c.beyondCanvas && depth == 0 && c.kind != DrawCommand::Kind::ClipPop;
    if (depth == 0 && beyond == canvasClip) {
      if (canvasClip) js_pop_clip();
      else js_push_clip(fx, fy, fw, fh);
      canvasClip = !canvasClip;
    }
    if (c.kind == DrawCommand::Kind::ClipPush) {
      ++depth;
    } else if (c.kind == DrawCommand::Kind::ClipPop) {
      if (depth == 0) continue;  // an unmatched pop must not undo the canvas's own clip
      --depth;
    }
    if (beyond && c.kind == DrawCommand::Kind::Rect) FillMargins(c);
    else PaintCommand(c);
  }
  for (; depth > 0; --depth) js_pop_clip();
  if (canvasClip) js_pop_clip();
  js_end_region();
}

void WebCanvas::FillMargins(const DrawCommand& c) {
  // The window's pixels the canvas does not cover, rounded as the desktop rounds them (to the
  // nearest pixel, as its rectangles over the canvas are): no seam, no column covered twice.
  PixelRect f = view_.Frame();
  float x0 = std::round(f.x), y0 = std::round(f.y);
  float x1 = std::round(f.x + f.w), y1 = std::round(f.y + f.h);
  float w = view_.windowW, h = view_.windowH;
  const PixelRect parts[4] = {{0, 0, x0, h}, {x1, 0, w - x1, h}, {x0, 0, x1 - x0, y0}, {x0, y1, x1 - x0, h - y1}};
  float a = c.color.a * c.opacity;
  for (const PixelRect& p : parts)
    if (p.w > 0 && p.h > 0) js_rect(p.x, p.y, p.w, p.h, c.color.r, c.color.g, c.color.b, a, 0);
}

void WebCanvas::PaintCommand(const DrawCommand& c) {
  PixelRect r = view_.ToPixels(c.rect);
  float a = c.color.a * c.opacity;
  switch (c.kind) {
    case DrawCommand::Kind::Rect:
    case DrawCommand::Kind::RoundedRect: {
      // Whole pixels and a whole radius, as the desktop fills: a bar that moves by less than a
      // pixel is not painted again.
      float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
      float radius = c.kind == DrawCommand::Kind::Rect
                         ? 0
                         : std::round(std::min({c.radius * view_.scale, (x1 - x0) / 2, (y1 - y0) / 2}));
      js_rect(x0, y0, x1 - x0, y1 - y0, c.color.r, c.color.g, c.color.b, a, radius);
      break;
    }
    case DrawCommand::Kind::Picture:
      js_picture(c.name.c_str(), r.x, r.y, r.w, r.h, c.source.x, c.source.y, c.source.w, c.source.h, c.color.r,
                 c.color.g, c.color.b, a, c.flipX, c.flipY, c.angle,
                 c.atRest && c.angle == 0 && c.source.x == 0 && c.source.y == 0 && c.source.h == 1);
      break;
    case DrawCommand::Kind::Text:
      js_text(c.text.c_str(), c.name.c_str(), c.bold, c.size * view_.scale, static_cast<int>(c.align), c.wrap, r.x,
              r.y, r.w, r.h, c.color.r, c.color.g, c.color.b, a, c.caret, std::max(2.0f, 6 * view_.scale),
              c.usualSize * view_.scale, c.plate.r, c.plate.g, c.plate.b, c.plate.a * c.opacity);
      break;
    case DrawCommand::Kind::ClipPush:
      js_push_clip(r.x, r.y, r.w, r.h);
      break;
    case DrawCommand::Kind::ClipPop:
      js_pop_clip();
      break;
    case DrawCommand::Kind::Mosaic:
      js_mosaic(r.x, r.y, r.w, r.h, c.size * view_.scale);
      break;
  }
}

}  // namespace brontix
