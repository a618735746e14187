#include "frontend/TreeRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "interface/FrameChanges.h"

namespace brontix {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int AlignCode(DrawCommand::Align a) {
  return a == DrawCommand::Align::Left ? 0 : a == DrawCommand::Align::Right ? 2 : 1;
}

SDL_Rect Whole(const PixelRect& c) {
  return SDL_Rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                  static_cast<int>(std::ceil(c.x + c.w) - std::floor(c.x)),
                  static_cast<int>(std::ceil(c.y + c.h) - std::floor(c.y))};
}

}  // namespace

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log)
    : renderer_(renderer), pictures_(renderer, assetRoot, log), texts_(renderer, log) {}

void TreeRenderer::Draw(const DrawFrame& frame, int w, int h, const std::vector<PixelRect>* regions) {
  Draw(frame, w, h, regions, Range{});
}

void TreeRenderer::Draw(const DrawFrame& frame, int w, int h, const std::vector<PixelRect>* regions,
                        const Range& range) {
  view_ = CanvasView::Fit(w, h, frame.canvas);
  stretchedMoving_ = false;
  if (pictureSizes_.size() > 4096) pictureSizes_.clear();  // objects come and go
  if (regions) {
    for (const PixelRect& r : *regions) DrawRegion(frame, r, range);
  } else {
    DrawRegion(frame, {0, 0, static_cast<float>(w), static_cast<float>(h)}, range);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.EndFrame(regions == nullptr);
  texts_.EndFrame(regions == nullptr);
}

void TreeRenderer::DropIdleRasters() {
  pictures_.DropIdle();
  texts_.DropIdle();
}

void TreeRenderer::ApplyClip(const SDL_Rect& r) {
  clip_ = r;
  SDL_RenderSetClipRect(renderer_, &r);
}

void TreeRenderer::DrawRegion(const DrawFrame& frame, const PixelRect& area, const Range& range) {
  region_ = Whole(area);
  if (region_.w <= 0 || region_.h <= 0) return;
  ApplyClip(region_);
  if (range.under) {
    SDL_SetTextureBlendMode(range.under, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, range.under, &region_, &region_);
  } else if (range.from == 0) {
    FillRect({area.x, area.y, area.w, area.h}, frame.clear, 1, 0);
  }
  SDL_Rect canvasClip = Whole(view_.Frame());
  if (!SDL_IntersectRect(&canvasClip, &region_, &canvasClip)) canvasClip = {0, 0, 0, 0};
  clips_.assign(1, canvasClip);
  ApplyClip(canvasClip);
  std::uintptr_t owner = 0;
  int slot = 0;
  const size_t to = std::min(range.to, frame.commands.size());
  for (size_t i = 0; i < to; ++i) {
    const DrawCommand& c = frame.commands[i];
    using Kind = DrawCommand::Kind;
    if (c.kind == Kind::ClipPush) {
      SDL_Rect inner = Whole(view_.ToPixels(c.rect)), both{0, 0, 0, 0};
      if (!SDL_IntersectRect(&inner, &clips_.back(), &both)) both = {0, 0, 0, 0};
      clips_.push_back(both);
      ApplyClip(both);
      continue;
    }
    if (c.kind == Kind::ClipPop) {
      if (clips_.size() > 1) clips_.pop_back();
      ApplyClip(clips_.back());
      continue;
    }
    if (c.owner != owner || !c.owner) {
      owner = c.owner;
      slot = 0;
    }
    // Counted whether drawn or not, so that a picture keeps its slot in every region.
    const int pictureSlot = c.kind == Kind::Picture ? slot++ : 0;
    if (i < range.from) continue;
    // A backdrop reaches into the window's margins; inside a scroll view it stays clipped.
    const bool beyond = c.beyondCanvas && clips_.size() == 1;
    const SDL_Rect& clip = beyond ? region_ : clips_.back();
    if (clip.w <= 0 || clip.h <= 0) continue;  // clipped away entirely
    if (c.kind != Kind::Mosaic && !(beyond && c.kind == Kind::Rect)) {
      SDL_Rect reach = Whole(view_.ToPixels(FrameChanges::Reach(c)));
      if (!SDL_HasIntersection(&reach, &clip)) continue;
    }
    if (beyond) ApplyClip(region_);
    PixelRect r = view_.ToPixels(c.rect);
    switch (c.kind) {
      case Kind::Rect:
        if (beyond) FillMargins(c.color, c.opacity);
        else FillRect(r, c.color, c.opacity, 0);
        break;
      case Kind::RoundedRect: FillRect(r, c.color, c.opacity, c.radius * view_.scale); break;
      case Kind::Picture: DrawPicture(c, r, pictureSlot); break;
      case Kind::Text: DrawText(c, r); break;
      case Kind::Mosaic: DrawMosaic(c); break;
      default: break;
    }
    if (beyond) ApplyClip(clips_.back());
  }
}

void TreeRenderer::FillMargins(const Color& c, float alpha) {
  Uint8 a = Byte(c.a * alpha);
  if (a == 0) return;
  // The pixels a rectangle over the canvas covers, rounded as FillRect rounds it: a margin cut
  // short of its edge leaves a column no fill reaches, one cut long covers the canvas twice.
  PixelRect f = view_.Frame();
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  int w = view_.windowW, h = view_.windowH;
  SDL_Rect parts[4] = {{0, 0, x0, h}, {x1, 0, w - x1, h}, {x0, 0, x1 - x0, y0}, {x0, y1, x1 - x0, h - y1}};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
  for (const SDL_Rect& p : parts)
    if (p.w > 0 && p.h > 0) SDL_RenderFillRect(renderer_, &p);
}

void TreeRenderer::FillRect(const PixelRect& r, const Color& c, float alpha, float radius) {
  Uint8 a = Byte(c.a * alpha);
  if (a == 0 || r.w <= 0 || r.h <= 0) return;
  // Whole pixels, so that the pieces below meet without gaps or overlaps.
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
  int rad = static_cast<int>(std::lround(std::min({radius, w / 2.0f, h / 2.0f})));
  if (rad < 1) {
    SDL_Rect f{x0, y0, w, h};
    SDL_RenderFillRect(renderer_, &f);
    return;
  }
  // Three plain rectangles (filled fast), and a small fan of triangles in each corner: a fan
  // over the whole rectangle makes the software rasteriser test its area many times over.
  // Only the pieces the clip shows: a long bar redrawn a few columns at a time should not
  // send the renderer its far corners.
  auto shown = [this](const SDL_Rect& p) { return p.w > 0 && p.h > 0 && SDL_HasIntersection(&p, &clip_); };
  SDL_Rect parts[3] = {{x0 + rad, y0, w - 2 * rad, h}, {x0, y0 + rad, rad, h - 2 * rad}, {x1 - rad, y0 + rad, rad, h - 2 * rad}};
  for (const SDL_Rect& p : parts)
    if (shown(p)) SDL_RenderFillRect(renderer_, &p);
  constexpr int kSteps = 8;
  SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), a};
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  // Screen y grows down: corner 0 is the upper right, then anticlockwise.
  const int cx[4] = {x1 - rad, x0 + rad, x0 + rad, x1 - rad};
  const int cy[4] = {y0 + rad, y0 + rad, y1 - rad, y1 - rad};
  for (int corner = 0; corner < 4; ++corner) {
    if (!shown({cx[corner] - rad - 1, cy[corner] - rad - 1, 2 * rad + 3, 2 * rad + 3})) continue;
    int centre = static_cast<int>(v.size());
    v.push_back({{static_cast<float>(cx[corner]), static_cast<float>(cy[corner])}, col, {0, 0}});
    for (int s = 0; s <= kSteps; ++s) {
      double ang = (corner * 90.0 + 90.0 * s / kSteps) * 3.14159265358979 / 180.0;
      v.push_back({{cx[corner] + rad * static_cast<float>(std::cos(ang)), cy[corner] - rad * static_cast<float>(std::sin(ang))},
                   col, {0, 0}});
      if (s > 0) idx.insert(idx.end(), {centre, centre + s, centre + s + 1});
    }
  }
  if (!idx.empty())
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void TreeRenderer::DrawPicture(const DrawCommand& c, const PixelRect& dst, int slot) {
  if (dst.w <= 0 || dst.h <= 0) return;
  Uint8 a = Byte(c.color.a * c.opacity);
  if (a == 0) return;
  // The whole picture's size: the command may draw only a part of it.
  const float fullW = dst.w / std::max(c.source.w, 1e-6f), fullH = dst.h / std::max(c.source.h, 1e-6f);
  // A picture holding its size lands on whole pixels and is rasterised for exactly them; one
  // being scaled, turned or resized from frame to frame (a pulse, a turning model, a piece)
  // is stretched from a stepped raster instead, so that it does not rasterise every frame.
  int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
  int w = static_cast<int>(std::lround(fullW)), h = static_cast<int>(std::lround(fullH));
  const bool part = c.source.x != 0 || c.source.y != 0 || c.source.h != 1;
  bool still = c.atRest && c.angle == 0 && !part;
  Size& last = pictureSizes_[{c.owner, slot}];
  if (still && last.w && (last.w != w || last.h != h)) {
    still = false;
    stretchedMoving_ = true;
  }
  last = {w, h};
  const uint32_t rgb = static_cast<uint32_t>(Byte(c.color.r)) << 16 | Byte(c.color.g) << 8 | Byte(c.color.b);
  const PictureCache::Picture* p = pictures_.Get(c.name, still ? w : static_cast<int>(std::ceil(fullW)),
                                                 still ? h : static_cast<int>(std::ceil(fullH)), still, rgb);
  if (!p) return;
  if (p->tinted) SDL_SetTextureColorMod(p->texture, 255, 255, 255);
  else SDL_SetTextureColorMod(p->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
  SDL_SetTextureAlphaMod(p->texture, a);
  SDL_SetTextureBlendMode(p->texture, p->opaque && a == 255 && !part ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
  if (still && p->w == w && p->h == h) {
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(p->w * c.source.w))), h};
    SDL_Rect di{x0, y0, src.w, h};
    if (c.beyondCanvas) {
      // A copy in the margins lies mostly outside the window: only the columns on show are
      // copied (from the mirrored side of the picture when it is mirrored).
      int a = std::max(x0, 0), b = std::min(x0 + w, view_.windowW);
      if (b <= a) return;
      src = {c.flipX ? x0 + w - b : a - x0, 0, b - a, h};
      di = {a, y0, b - a, h};
    }
    if (flip) SDL_RenderCopyEx(renderer_, p->texture, &src, &di, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopy(renderer_, p->texture, &src, &di);
    return;
  }
  Rect s = c.source;
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  if (c.beyondCanvas && c.angle == 0) {
    // The same for a stretched copy, through a scratch picture as large as its source.
    float x0f = std::max(d.x, 0.0f), x1f = std::min(d.x + d.w, static_cast<float>(view_.windowW));
    if (x1f <= x0f) return;
    float u0 = (x0f - d.x) / d.w, u1 = (x1f - d.x) / d.w;
    if (c.flipX) std::tie(u0, u1) = std::pair(1 - u1, 1 - u0);
    s = {c.source.x + c.source.w * u0, c.source.y, c.source.w * (u1 - u0), c.source.h};
    d = {x0f, d.y, x1f - x0f, d.h};
  }
  SDL_Rect src{static_cast<int>(std::lround(p->w * s.x)), static_cast<int>(std::lround(p->h * s.y)),
               std::max(1, static_cast<int>(std::lround(p->w * s.w))),
               std::max(1, static_cast<int>(std::lround(p->h * s.h)))};
  if (c.angle != 0 || flip) {
    SDL_RenderCopyExF(renderer_, p->texture, &src, &d, -c.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(renderer_, p->texture, &src, &d);
  }
}

void TreeRenderer::DrawMosaic(const DrawCommand& c) {
  const PixelRect frame = view_.ToPixels(c.rect);
  // A mosaic of what is drawn so far: one sample per square cell, drawn back large.
  const float cell = c.size * view_.scale;
  if (!(cell >= 1.5f)) return;  // cells under a pixel or two: the view is clear
  SDL_Rect area{static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.w),
                static_cast<int>(frame.h)};
  if (area.w <= 0 || area.h <= 0) return;
  std::vector<Uint32> pixels(static_cast<size_t>(area.w) * area.h);
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4) != 0) return;
  const int nx = std::max(1, static_cast<int>(std::ceil(area.w / cell)));
  const int ny = std::max(1, static_cast<int>(std::ceil(area.h / cell)));
  std::vector<Uint32> cells(static_cast<size_t>(nx) * ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int x = std::min(area.w - 1, static_cast<int>((i + 0.5f) * cell));
      const int y = std::min(area.h - 1, static_cast<int>((j + 0.5f) * cell));
      cells[static_cast<size_t>(j) * nx + i] = pixels[static_cast<size_t>(y) * area.w + x] | 0xFF000000u;
    }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, nx, ny);
  if (!t) return;
  SDL_UpdateTexture(t, nullptr, cells.data(), nx * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_FRect d{frame.x, frame.y, nx * cell, ny * cell};
  SDL_RenderCopyF(renderer_, t, nullptr, &d);
  SDL_DestroyTexture(t);
}

namespace {

// Splits at spaces and line breaks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n') {
      if (!word.empty()) out.push_back(word), word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// The text less its last character (whole UTF-8 sequences) and any spaces left at its end.
std::string DropLastCharacter(std::string s) {
  if (s.empty()) return s;
  size_t cut = s.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

}  // namespace

const TreeRenderer::Fitted& TreeRenderer::FitText(const std::string& text, const std::string& font, bool bold,
                                                   float px, int wrapPx, const PixelRect& r, float usualPx) {
  // Everything the fitting reads: the text, the font file it is drawn in (the font's name
  // and weight), the size and the size it is reckoned from, the wrap width and the box.
  std::string key = text;
  for (const std::string& part : {texts_.fontFile(font, bold), std::to_string(static_cast<int>(px * 4)),
                                  std::to_string(static_cast<int>(usualPx * 4)), std::to_string(wrapPx),
                                  std::to_string(static_cast<int>(r.w)), std::to_string(static_cast<int>(r.h))}) {
    key.push_back('\0');
    key += part;
  }
  if (const Fitted* f = fitted_.Find(key)) return *f;
  // A word is never broken: the text shrinks until its longest word and all its lines fit,
  // but not below a readable floor; past that it is cut short with an ellipsis.
  const float usual = usualPx > 0 ? std::min(px, usualPx) : px;
  const float floor = std::min(usual, std::max(usual * 0.6f, 14.0f));
  auto fits = [&](const std::string& s, float size) {
    float longest = 0;
    for (const std::string& w : wrapPx ? Words(s) : std::vector<std::string>{s})
      longest = std::max(longest, texts_.LineWidth(w, font, bold, size));
    if (longest > r.w + 0.5f) return false;
    if (!wrapPx) return true;
    const TextCache::Text* t = texts_.Get(s, font, bold, size, wrapPx, 1);
    return !t || t->h * size / t->px <= r.h * 1.15f;
  };
  Fitted out{text, px};
  while (out.px > floor && !fits(text, out.px)) out.px = std::max(floor, out.px * 0.92f);
  if (!fits(text, out.px)) {
    std::string cut = text;
    while (!cut.empty() && !fits(cut + "\u2026", out.px)) cut = DropLastCharacter(cut);
    out.text = cut + "\u2026";
  }
  return fitted_.Put(key, std::move(out));
}

void TreeRenderer::DrawText(const DrawCommand& c, const PixelRect& r) {
  Uint8 a = Byte(c.color.a * c.opacity);
  if (a == 0) return;
  float px = c.size * view_.scale;
  int align = AlignCode(c.align);
  float caretX = r.x + (align == 1 ? r.w / 2 : align == 2 ? r.w : 0);
  if (!c.text.empty() && px >= 2) {
    // A text being scaled (a banner popping up, a pulse) is fitted and rendered as it rests,
    // at its layout size, and that is stretched: it is shaped once, not at every size it
    // passes through.
    const bool scaled = !c.atRest && c.scale > 0;
    const float toRest = scaled ? 1 / c.scale : 1;
    const int wrapPx = c.wrap ? std::max(1, static_cast<int>(r.w * toRest)) : 0;
    const std::string* text = &c.text;  // what is being typed is shown as it is, caret and all
    float restPx = px * toRest;
    if (!c.caret) {
      const Fitted& f = FitText(c.text, c.name, c.bold, restPx, wrapPx, {0, 0, r.w * toRest, r.h * toRest},
                                c.usualSize * view_.scale * toRest);
      text = &f.text;
      restPx = f.px;
    }
    px = restPx / toRest;
    const bool exact = c.atRest || scaled;
    const uint32_t rgb = static_cast<uint32_t>(Byte(c.color.r)) << 16 | Byte(c.color.g) << 8 | Byte(c.color.b);
    if (const TextCache::Text* t = texts_.Get(*text, c.name, c.bold, restPx, wrapPx, align, exact, rgb)) {
      // Drawn at the asked size; shrunk further when it would overflow its box.
      float k = px / t->px;
      float w = t->w * k, h = t->h * k;
      float fit = std::min({1.0f, r.w / std::max(1.0f, w), r.h * 1.15f / std::max(1.0f, h)});
      w *= fit;
      h *= fit;
      float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
      float y = r.y + (r.h - h) / 2;
      if (c.plate.a > 0) {
        const float pad = std::max(2.0f, px * 0.15f);
        const float px0 = std::max(r.x, x - pad), py0 = std::max(r.y, y), px1 = std::min(r.x + r.w, x + w + pad),
                    py1 = std::min(r.y + r.h, y + h);
        FillRect({px0, py0, px1 - px0, py1 - py0}, c.plate, c.opacity, pad);
      }
      if (t->tinted) SDL_SetTextureColorMod(t->texture, 255, 255, 255);
      else SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
      SDL_SetTextureAlphaMod(t->texture, a);
      if (c.atRest && fit == 1) {
        // Rendered for this size: copied 1:1 at whole pixels.
        SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w, t->h};
        SDL_RenderCopy(renderer_, t->texture, nullptr, &d);
      } else {
        SDL_FRect d{x, y, w, h};
        SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
      }
      caretX = x + w;
    }
  }
  if (c.caret) {
    float h = px * 1.1f;
    PixelRect caret{caretX + 2, r.y + (r.h - h) / 2, std::max(2.0f, 6 * view_.scale), h};
    FillRect(caret, c.color, c.opacity, 0);
  }
}

}  // namespace brontix
