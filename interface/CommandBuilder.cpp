#include "interface/CommandBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/Object.h"
#include "platform/Surface.h"
#include "platform/TextDirection.h"
#include "platform/TextInput.h"
#include "interface/Layout.h"
#include "interface/UiState.h"

namespace brontix {

namespace {

using Kind = DrawCommand::Kind;

DrawCommand::Align AlignOf(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return DrawCommand::Align::Left;
    case TextAlign::Right: return DrawCommand::Align::Right;
    default: return DrawCommand::Align::Center;
  }
}

struct Emitter {
  DrawFrame& frame;
  PictureSizes& sizes;
  const DrawLook& look;
  const Rect* clip = nullptr;  // the clip in force, null for none
  float textScale = 1;         // the look's factor for the item being drawn
  bool rightToLeft = false;    // the language shown reads right to left
  std::map<const Object*, Rect> outlined;  // high contrast: the buttons outlined so far

  // High contrast: a text on an outlined button keeps inside it, so its plate leaves the
  // outline whole.
  Rect OnItsButton(const Object& o, const Rect& r) const {
    for (const Object* p = &o; p; p = p->parent())
      if (auto it = outlined.find(p); it != outlined.end()) {
        const Rect& b = it->second;
        const float x0 = std::max(r.x, b.x), y0 = std::max(r.y, b.y);
        const float x1 = std::min(r.x + r.w, b.x + b.w), y1 = std::min(r.y + r.h, b.y + b.h);
        return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : r;
      }
    return r;
  }

  // Arrows point the way their mirrored rows and screens now run: only where one of those
  // holds them, so an arrow that stayed in its place still points onwards.
  static bool Arrow(const std::string& name) {
    return name == "art/ui/icon_left" || name == "art/ui/icon_right" || name == "art/ui/icon_back";
  }
  static bool Mirrored(const Object* o) {
    for (const Object* p = o->parent(); p; p = p->parent())
      if (Layout::Mirrors(p)) return true;
    return false;
  }

  // Given the rectangle really drawn, after fitting and fill, so a picture that keeps its aspect
  // and leaves gaps does not count.
  bool CoversCanvas(const ShownItem& item, const Rect& r) const {
    const Vec2 c = frame.canvas;
    constexpr float kSlack = 1;  // layouts and poses leave a hair of rounding
    return !item.clipped && r.x <= kSlack && r.y <= kSlack && r.x + r.w >= c.x - kSlack &&
           r.y + r.h >= c.y - kSlack;
  }

  // A full-canvas command carried on into the margins.
  void Beyond(DrawCommand d) {
    if (d.kind == Kind::Picture) {
      if (d.angle != 0 || d.source.w < 1) return;
      // Mirrored copies meet the picture edge to edge, so sky and ground run on. They go
      // under it and reach a little beneath it, so that no rounded pixel between them shows
      // and the canvas itself looks as it would without them.
      const float kOverlap = d.opacity * d.color.a >= 1 ? 4 : 0;
      // At x 0 with a width of 2732 and an overlap of 4, the left copy spans -2728 to 4 and the
      // right one 2728 to 5460. A see-through picture gets no overlap, since the strip beneath
      // would show.
      DrawCommand left = d, right = d;
      left.rect.x -= d.rect.w - kOverlap;
      right.rect.x += d.rect.w - kOverlap;
      left.flipX = right.flipX = !d.flipX;
      left.beyondCanvas = right.beyondCanvas = true;
      // Goes in before the last command, which must be the one `d` was copied from. The insertion
      // can move that command in memory, so `d` is taken by value.
      frame.commands.insert(frame.commands.end() - 1, {left, right});
      return;
    }
    // The front end fills the margins only: a see-through shade is not drawn twice.
    d.beyondCanvas = true;
    frame.commands.push_back(std::move(d));
  }

  // Keeps at most one clip open: a new one replaces the old and is not nested in it. Neighbouring
  // items with equal clips share one push and pop; they are compared by value because each item
  // carries its own copy.
  void ClipTo(const ShownItem& item) {
    const Rect* want = item.clipped ? &item.clip : nullptr;
    bool same = want == clip || (want && clip && want->x == clip->x && want->y == clip->y &&
                                 want->w == clip->w && want->h == clip->h);
    if (same) return;
    if (clip) frame.commands.push_back({.kind = Kind::ClipPop});
    if (want) frame.commands.push_back({.kind = Kind::ClipPush, .rect = *want});
    clip = want;
  }

  void Fill(const Rect& r, const Color& c, float opacity, float radius) {
    DrawCommand d{.kind = radius > 0 ? Kind::RoundedRect : Kind::Rect, .rect = r, .color = c,
                  .opacity = opacity};
    d.radius = radius;
    frame.commands.push_back(std::move(d));
  }

  void Picture(const std::string& name, Rect r, const Color& tint, float opacity, bool keepAspect,
               float fill, const ShownItem& item) {
    if (keepAspect) Fit(name, r);
    fill = std::clamp(fill, 0.0f, 1.0f);
    DrawCommand d{.kind = Kind::Picture, .rect = {r.x, r.y, r.w * fill, r.h}, .color = tint,
                  .opacity = opacity};
    d.name = name;
    d.source = {0, 0, fill, 1};
    d.flipX = item.flipX != (rightToLeft && Arrow(name) && Mirrored(item.object));
    d.flipY = item.flipY;
    d.angle = item.angle;
    frame.commands.push_back(std::move(d));
  }

  void Text(std::string text, const std::string& font, bool bold, float size, TextAlign align,
            bool wrap, const Color& c, float opacity, const Rect& box, bool caret) {
    DrawCommand d{.kind = Kind::Text, .rect = box, .color = c, .opacity = opacity};
    if (look.highContrast) {
      // A plate of its own under every text, so nothing behind it can weaken the contrast.
      d.plate = DrawLook::kPlate;
      d.color = c.a < 0.9f ? DrawLook::kFaintInk : DrawLook::kInk;
    }
    d.text = std::move(text);
    d.name = look.font.empty() ? font : look.font;
    d.size = size * textScale;
    if (textScale != 1) d.usualSize = size;
    d.bold = bold;
    d.align = AlignOf(align);
    // Words keep to the side a right-to-left reader starts from; sums and numbers stay put.
    if (rightToLeft && d.align != DrawCommand::Align::Center && TextDirection::HasLetters(d.text))
      d.align = d.align == DrawCommand::Align::Left ? DrawCommand::Align::Right : DrawCommand::Align::Left;
    d.wrap = wrap;
    d.caret = caret;
    frame.commands.push_back(std::move(d));
  }

  // A camera's veil over the whole canvas.
  void Veil(const Object& o) {
    const SurfaceRenderer* surface = o.Get<SurfaceRenderer>();
    if (!surface || !surface->material) return;
    const Material& m = *surface->material;
    const Rect canvas{0, 0, frame.canvas.x, frame.canvas.y};
    if (m.name == CommandBuilder::kBlackVeil) {
      frame.commands.push_back({.kind = Kind::Rect, .rect = canvas, .color = {0, 0, 0, 1}, .opacity = m.color.a});
    } else if (m.name == CommandBuilder::kMosaicVeil) {
      DrawCommand d{.kind = Kind::Mosaic, .rect = canvas};
      // The material gives the cell as a fraction of the canvas width: 0.01 of 2732 makes cells of
      // 27.32 units.
      d.size = m.Vector("_CellSize")[0] * frame.canvas.x;
      frame.commands.push_back(std::move(d));
    }
  }

  // One piece of a shattered picture, moved out by its offset.
  void Piece(const ShownItem& item, const Image& img) {
    Rect whole = item.rect;
    if (img.preserveAspect) Fit(img.picture, whole);
    const Rect& s = item.source;  // lower-left origin
    // Place and offset are fractions of the whole fitted picture: at a width of 400, an x of 0.5
    // and an offset of 0.1 put the piece 240 units in.
    DrawCommand d{.kind = Kind::Picture,
                  .rect = {whole.x + (s.x + item.pieceOffset.x) * whole.w, whole.y + (s.y + item.pieceOffset.y) * whole.h,
                           s.w * whole.w, s.h * whole.h},
                  .color = img.color,
                  .opacity = item.alpha};
    d.name = img.picture;
    // Changes the origin from lower left to upper left: the bottom quarter, y 0 and height 0.25,
    // starts at 0.75 from the top.
    d.source = {s.x, 1 - s.y - s.h, s.w, s.h};
    d.angle = item.angle;
    frame.commands.push_back(std::move(d));
  }

  // Shrinks the box to the picture's aspect and centres it; neither side grows. A box of 400 by
  // 200 with aspect 1 becomes 200 by 200, moved 100 to the right. The height must not be 0, which
  // Item rules out beforehand.
  void Fit(const std::string& name, Rect& r) {
    float aspect = sizes.Aspect(name);
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }

  void Item(const ShownItem& item, double now) {
    const Object& o = *item.object;
    const Rect& r = item.rect;
    if (item.veil) return Veil(o);
    if (r.w <= 0 || r.h <= 0) return;
    textScale = look.ScaleFor(o);
    size_t first = frame.commands.size();
    if (item.piece) {
      if (const Image* img = o.Get<Image>(); img && !img->picture.empty()) Piece(item, *img);
      Own(first, item);
      return;
    }
    if (const Image* img = o.Get<Image>()) {
      if (look.highContrast && o.Get<Button>() && img->color.a > 0.5f) Outline(r, *img, item.alpha), outlined[&o] = r;
      if (img->picture.empty()) {
        Rect part = r;
        part.w *= std::clamp(img->fill, 0.0f, 1.0f);
        Fill(part, img->color, item.alpha, img->cornerRadius * item.scale);
      } else {
        Picture(img->picture, r, img->color, item.alpha, img->preserveAspect, img->fill, item);
      }
      if (CoversCanvas(item, frame.commands.back().rect) && img->fill >= 1 &&
          !(img->picture.empty() && img->cornerRadius > 0))
        Beyond(frame.commands.back());
    }
    if (const MeshPart* part = o.Get<MeshPart>(); part && part->enabled && !part->picture.empty())
      Picture(part->picture, r, part->materialColor, item.alpha, true, 1, item);
    const Label* label = o.Get<Label>();
    const TextInput* input = o.Get<TextInput>();
    if (label && !input && !label->text.empty()) {
      Text(label->text, label->font, label->bold, label->fontSize * item.scale, label->align,
           label->wrap, label->color, item.alpha, look.highContrast ? OnItsButton(o, r) : r, false);
    }
    if (input) Input(item, input, label, now);
    Own(first, item);
  }

  // A dark shape just larger than the button, under it: its outline, round where it is round.
  void Outline(const Rect& r, const Image& img, float opacity) {
    const float w = DrawLook::kOutlineWidth, least = std::min(r.w, r.h);
    const bool round = img.picture.find("round") != std::string::npos;
    const float radius = img.picture.empty() ? img.cornerRadius : least * (round ? 0.5f : 0.3f);
    Fill({r.x - w, r.y - w, r.w + 2 * w, r.h + 2 * w}, DrawLook::kOutline, opacity, radius + w);
  }

  // The commands from `first` on draw the item's object.
  void Own(size_t first, const ShownItem& item) {
    for (size_t i = first; i < frame.commands.size(); ++i) {
      frame.commands[i].owner = reinterpret_cast<std::uintptr_t>(item.object);
      frame.commands[i].atRest = item.scale == 1 && item.angle == 0 && !item.piece;
      frame.commands[i].scale = item.scale;
    }
  }

  void Input(const ShownItem& item, const TextInput* input, const Label* label, double now) {
    const Rect& r = item.rect;
    // The input's own label, when it has one, gives the look of its text.
    std::string font = label ? label->font : "andika";
    float size = (label ? label->fontSize : 80) * item.scale;
    TextAlign align = label ? label->align : TextAlign::Left;
    Color ink = label ? label->color : CommandBuilder::kInputInk;
    Rect inner = r;
    float pad = CommandBuilder::kInputPad * item.scale;
    inner.x += pad;
    inner.w -= 2 * pad;
    // The caret blinks twice a second in the focused input.
    bool caret = input->focused && std::fmod(now, 1.0) < 0.5;
    if (input->text().empty()) {
      Color faint{ink.r, ink.g, ink.b, ink.a * 0.45f};
      if (!input->placeholder.empty())
        Text(input->placeholder, font, false, size, align, false, faint, item.alpha, inner, false);
      // A separate empty text puts the caret at the aligned edge, not after the placeholder, and
      // in the full ink.
      if (caret) Text("", font, false, size, align, false, ink, item.alpha, inner, true);
    } else {
      Text(input->text(), font, label && label->bold, size, align, false, ink, item.alpha, inner,
           caret);
    }
  }
};

}  // namespace

DrawFrame CommandBuilder::Build(const std::vector<ShownItem>& items, Vec2 canvas,
                                PictureSizes& sizes, double now, const DrawLook& look) {
  DrawFrame frame;
  frame.canvas = canvas;
  frame.commands.reserve(items.size() * 2 + 1);
  // The canvas itself, under everything, so that a scene without a background is not black.
  frame.commands.push_back({.kind = Kind::Rect, .rect = {0, 0, canvas.x, canvas.y}, .color = kBackdrop});
  Emitter out{frame, sizes, look};
  out.rightToLeft = !items.empty() && UiState::RightToLeft(items.front().object->engine());
  out.Beyond(frame.commands.back());
  for (const ShownItem& item : items) {
    if (item.alpha <= 0.002f) continue;
    out.ClipTo(item);
    out.Item(item, now);
  }
  if (out.clip) frame.commands.push_back({.kind = Kind::ClipPop});
  return frame;
}

}  // namespace brontix
