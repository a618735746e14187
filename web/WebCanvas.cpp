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
EM_JS(void, js_begin, (float r, float g, float b), { BrontixPage.beginFrame(r, g, b); });
EM_JS(void, js_end, (), { BrontixPage.endFrame(); });
EM_JS(void, js_rect, (float x, float y, float w, float h, float r, float g, float b, float a, float radius), {
  BrontixPage.fillRect(x, y, w, h, r, g, b, a, radius);
});
EM_JS(void, js_push_clip, (float x, float y, float w, float h), { BrontixPage.pushClip(x, y, w, h); });
EM_JS(void, js_pop_clip, (), { BrontixPage.popClip(); });
EM_JS(void, js_picture, (const char* name, float x, float y, float w, float h, float sx, float sy, float sw,
                         float sh, float r, float g, float b, float a, int flipX, int flipY, float angle), {
  BrontixPage.drawPicture(UTF8ToString(name), x, y, w, h, sx, sy, sw, sh, r, g, b, a, flipX, flipY, angle);
});
EM_JS(void, js_text, (const char* text, const char* font, int bold, float px, int align, int wrap, float x,
                      float y, float w, float h, float r, float g, float b, float a, int caret, float caretW), {
  BrontixPage.drawText(UTF8ToString(text), UTF8ToString(font), bold, px, align, wrap, x, y, w, h, r, g, b, a,
                       caret, caretW);
});
// clang-format on

namespace {

bool CoversCanvas(const DrawCommand& c, Vec2 canvas) {
  if (c.kind != DrawCommand::Kind::Rect && c.kind != DrawCommand::Kind::Picture) return false;
  if (c.opacity * c.color.a < 0.99f) return false;
  if (c.kind == DrawCommand::Kind::Picture && (c.angle != 0 || c.source.w < 0.999f || c.source.h < 0.999f))
    return false;
  constexpr float kSlack = 1;
  return c.rect.x <= kSlack && c.rect.y <= kSlack && c.rect.x + c.rect.w >= canvas.x - kSlack &&
         c.rect.y + c.rect.h >= canvas.y - kSlack;
}

}  // namespace

float WebCanvas::Aspect(const std::string& name) {
  double a = js_aspect(name.c_str());
  return a > 0 ? static_cast<float>(a) : 1.0f;
}

int WebCanvas::BackdropOf(const DrawFrame& frame) {
  int found = -1;
  for (size_t i = 0; i < frame.commands.size(); ++i) {
    if (!CoversCanvas(frame.commands[i], frame.canvas)) break;
    found = static_cast<int>(i);
  }
  return found;
}

void WebCanvas::Paint(const DrawFrame& frame, bool always) {
  // Most frames of a quiet screen are the same as the last: the page keeps what it shows.
  bool changed = js_changed() != 0;
  if (!always && !changed && painted_ && frame == shown_) return;
  shown_ = frame;
  painted_ = true;
  view_ = CanvasView::Fit(js_width(), js_height(), frame.canvas);
  js_begin(frame.clear.r, frame.clear.g, frame.clear.b);
  PixelRect f = view_.Frame();
  bool bars = f.x > 0.5f || f.y > 0.5f || f.x + f.w < view_.windowW - 0.5f || f.y + f.h < view_.windowH - 0.5f;
  if (int back = BackdropOf(frame); bars && back >= 0) PaintBackdrop(frame.commands[back]);
  // Whole pixels, as the desktop clips: a clip edge inside a pixel would show a seam.
  js_push_clip(std::floor(f.x), std::floor(f.y), std::ceil(f.w), std::ceil(f.h));
  int depth = 0;
  for (const DrawCommand& c : frame.commands) {
    if (c.kind == DrawCommand::Kind::ClipPush) {
      ++depth;
    } else if (c.kind == DrawCommand::Kind::ClipPop) {
      if (depth == 0) continue;  // an unmatched pop must not undo the canvas's own clip
      --depth;
    }
    PaintCommand(c);
  }
  for (; depth > 0; --depth) js_pop_clip();
  js_pop_clip();
  js_end();
}

void WebCanvas::PaintBackdrop(const DrawCommand& c) {
  // The canvas grown about the window's centre until it covers the window, aspect kept.
  PixelRect f = view_.Frame();
  float k = std::max(view_.windowW / std::max(1.0f, f.w), view_.windowH / std::max(1.0f, f.h));
  float w = f.w * k, h = f.h * k;
  float x = (view_.windowW - w) / 2, y = (view_.windowH - h) / 2;
  if (c.kind == DrawCommand::Kind::Rect) {
    js_rect(0, 0, view_.windowW, view_.windowH, c.color.r, c.color.g, c.color.b, 1, 0);
  } else {
    js_picture(c.name.c_str(), x, y, w, h, 0, 0, 1, 1, c.color.r, c.color.g, c.color.b, 1, c.flipX, c.flipY, 0);
  }
}

void WebCanvas::PaintCommand(const DrawCommand& c) {
  PixelRect r = view_.ToPixels(c.rect);
  float a = c.color.a * c.opacity;
  switch (c.kind) {
    case DrawCommand::Kind::Rect:
      js_rect(r.x, r.y, r.w, r.h, c.color.r, c.color.g, c.color.b, a, 0);
      break;
    case DrawCommand::Kind::RoundedRect:
      js_rect(r.x, r.y, r.w, r.h, c.color.r, c.color.g, c.color.b, a, c.radius * view_.scale);
      break;
    case DrawCommand::Kind::Picture:
      js_picture(c.name.c_str(), r.x, r.y, r.w, r.h, c.source.x, c.source.y, c.source.w, c.source.h, c.color.r,
                 c.color.g, c.color.b, a, c.flipX, c.flipY, c.angle);
      break;
    case DrawCommand::Kind::Text:
      js_text(c.text.c_str(), c.name.c_str(), c.bold, c.size * view_.scale, static_cast<int>(c.align), c.wrap, r.x,
              r.y, r.w, r.h, c.color.r, c.color.g, c.color.b, a, c.caret, std::max(2.0f, 6 * view_.scale));
      break;
    case DrawCommand::Kind::ClipPush:
      js_push_clip(r.x, r.y, r.w, r.h);
      break;
    case DrawCommand::Kind::ClipPop:
      js_pop_clip();
      break;
  }
}

}  // namespace brontix
