#include "frontend/TreeRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

namespace brontix {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int AlignCode(DrawCommand::Align a) {
  return a == DrawCommand::Align::Left ? 0 : a == DrawCommand::Align::Right ? 2 : 1;
}

}  // namespace

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log)
    : renderer_(renderer), pictures_(renderer, assetRoot, log), texts_(renderer, log) {}

TreeRenderer::Clip TreeRenderer::PixelClip(const Rect& design) const {
  PixelRect c = view_.ToPixels(design);
  return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
          static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
}

void TreeRenderer::ApplyClip() {
  const Clip& c = clips_.back();
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void TreeRenderer::Draw(const DrawFrame& frame, int w, int h) {
  view_ = CanvasView::Fit(w, h, frame.canvas);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(frame.clear.r), Byte(frame.clear.g), Byte(frame.clear.b), 255);
  SDL_RenderClear(renderer_);
  clips_.assign(1, PixelClip({0, 0, frame.canvas.x, frame.canvas.y}));
  ApplyClip();
  for (const DrawCommand& c : frame.commands) Command(c);
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.EndFrame();
  texts_.EndFrame();
}

void TreeRenderer::Command(const DrawCommand& c) {
  using Kind = DrawCommand::Kind;
  if (c.kind == Kind::ClipPush) {
    Clip inner = PixelClip(c.rect);
    SDL_Rect a{inner.x, inner.y, inner.w, inner.h}, b{clips_.back().x, clips_.back().y,
                                                      clips_.back().w, clips_.back().h};
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &both)) both = {0, 0, 0, 0};
    clips_.push_back({both.x, both.y, both.w, both.h});
    ApplyClip();
    return;
  }
  if (c.kind == Kind::ClipPop) {
    if (clips_.size() > 1) clips_.pop_back();
    ApplyClip();
    return;
  }
  if (clips_.back().w <= 0 || clips_.back().h <= 0) return;  // clipped away entirely
  // A backdrop reaches into the window's margins; inside a scroll view it stays clipped.
  bool beyond = c.beyondCanvas && clips_.size() == 1;
  if (beyond) SDL_RenderSetClipRect(renderer_, nullptr);
  PixelRect r = view_.ToPixels(c.rect);
  if (beyond && c.kind == Kind::Rect) {
    FillMargins(c.color, c.opacity);
    ApplyClip();
    return;
  }
  switch (c.kind) {
    case Kind::Rect: FillRect(r, c.color, c.opacity, 0); break;
    case Kind::RoundedRect: FillRect(r, c.color, c.opacity, c.radius * view_.scale); break;
    case Kind::Picture: DrawPicture(c, r); break;
    case Kind::Text: DrawText(c, r); break;
    case Kind::Mosaic: DrawMosaic(c); break;
    default: break;
  }
  if (beyond) ApplyClip();
}

void TreeRenderer::FillMargins(const Color& c, float alpha) {
  Uint8 a = Byte(c.a * alpha);
  if (a == 0) return;
  // The pixels a rectangle over the canvas covers, rounded as the renderer rounds it.
  PixelRect f = view_.Frame();
  int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y);
  int x1 = x0 + static_cast<int>(f.w), y1 = y0 + static_cast<int>(f.h);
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
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  radius = std::min({radius, r.w / 2, r.h / 2});
  if (radius < 1) {
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
    return;
  }
  // A fan of triangles from the centre round the four rounded corners.
  constexpr int kSteps = 10;
  SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), a};
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{r.x + r.w / 2, r.y + r.h / 2}, col, {0, 0}});
  const float cx[4] = {r.x + r.w - radius, r.x + radius, r.x + radius, r.x + r.w - radius};
  const float cy[4] = {r.y + radius, r.y + radius, r.y + r.h - radius, r.y + r.h - radius};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kSteps; ++s) {
      double ang = (corner * 90.0 + 90.0 * s / kSteps) * 3.14159265358979 / 180.0;
      // Screen y grows down: corner 0 is the upper right.
      v.push_back({{cx[corner] + radius * static_cast<float>(std::cos(ang)),
                    cy[corner] - radius * static_cast<float>(std::sin(ang))},
                   col, {0, 0}});
    }
  }
  int n = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i == n ? 1 : i + 1);
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void TreeRenderer::DrawPicture(const DrawCommand& c, const PixelRect& dst) {
  if (dst.w <= 0 || dst.h <= 0) return;
  // Rasterised for the whole picture; the source part is cut from it.
  float fullW = dst.w / std::max(c.source.w, 1e-6f), fullH = dst.h / std::max(c.source.h, 1e-6f);
  const PictureCache::Picture* p = pictures_.Get(c.name, fullW, fullH);
  if (!p) return;
  Uint8 a = Byte(c.color.a * c.opacity);
  if (a == 0) return;
  SDL_SetTextureColorMod(p->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
  SDL_SetTextureAlphaMod(p->texture, a);
  Rect part = c.source;
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  if (c.beyondCanvas && c.angle == 0) {
    // A copy in the margins lies mostly outside the window; a mirrored copy is flipped through
    // a scratch picture as large as its source, so only the part on show is copied.
    float x0 = std::max(d.x, 0.0f), x1 = std::min(d.x + d.w, static_cast<float>(view_.windowW));
    if (x1 <= x0) return;
    float u0 = (x0 - d.x) / d.w, u1 = (x1 - d.x) / d.w;
    if (c.flipX) std::tie(u0, u1) = std::pair(1 - u1, 1 - u0);
    part = {c.source.x + c.source.w * u0, c.source.y, c.source.w * (u1 - u0), c.source.h};
    d = {x0, d.y, x1 - x0, d.h};
  }
  SDL_Rect src{static_cast<int>(std::lround(p->w * part.x)), static_cast<int>(std::lround(p->h * part.y)),
               std::max(1, static_cast<int>(std::lround(p->w * part.w))),
               std::max(1, static_cast<int>(std::lround(p->h * part.h)))};
  int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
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
                                                   float px, int wrapPx, const PixelRect& r) {
  const auto key = std::make_tuple(text, font, bold, static_cast<int>(px * 4), wrapPx, static_cast<int>(r.w),
                                   static_cast<int>(r.h));
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  if (fitted_.size() > 4000) fitted_.clear();
  // A word is never broken: the text shrinks until its longest word and all its lines fit,
  // but not below a readable floor; past that it is cut short with an ellipsis.
  const float floor = std::min(px, std::max(px * 0.6f, 14.0f));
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
  return fitted_.emplace(key, std::move(out)).first->second;
}

void TreeRenderer::DrawText(const DrawCommand& c, const PixelRect& r) {
  Uint8 a = Byte(c.color.a * c.opacity);
  if (a == 0) return;
  float px = c.size * view_.scale;
  int align = AlignCode(c.align);
  float caretX = r.x + (align == 1 ? r.w / 2 : align == 2 ? r.w : 0);
  if (!c.text.empty() && px >= 2) {
    int wrapPx = c.wrap ? std::max(1, static_cast<int>(r.w)) : 0;
    // What is being typed is shown as it is, caret and all.
    const Fitted typed{c.text, px};
    const Fitted& fitted = c.caret ? typed : FitText(c.text, c.name, c.bold, px, wrapPx, r);
    px = fitted.px;
    if (const TextCache::Text* t = texts_.Get(fitted.text, c.name, c.bold, px, wrapPx, align)) {
      // Drawn at the asked size; shrunk further when it would overflow its box.
      float k = px / t->px;
      float w = t->w * k, h = t->h * k;
      float fit = std::min({1.0f, r.w / std::max(1.0f, w), r.h * 1.15f / std::max(1.0f, h)});
      w *= fit;
      h *= fit;
      float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
      float y = r.y + (r.h - h) / 2;
      SDL_SetTextureColorMod(t->texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
      SDL_SetTextureAlphaMod(t->texture, a);
      SDL_FRect d{x, y, w, h};
      SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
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
