#include "frontend/TreeRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/DrawnFrame.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/Object.h"
#include "platform/Surface.h"
#include "platform/TextInput.h"

namespace brontix {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

constexpr Color kBars{0.06f, 0.07f, 0.12f, 1};
constexpr Color kInputInk{0.1f, 0.1f, 0.15f, 1};
constexpr float kInputPad = 40;  // design units between an input's edge and its text

}  // namespace

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log)
    : renderer_(renderer), pictures_(renderer, assetRoot, log), texts_(renderer, log) {}

void TreeRenderer::Draw(const std::vector<DrawItem>& items, int w, int h, Vec2 canvas, double now,
                        const std::vector<PixelRect>* regions) {
  view_ = CanvasView::Fit(w, h, canvas);
  stretchedMoving_ = false;
  if (pictureSizes_.size() > 4096) pictureSizes_.clear();  // objects come and go
  if (regions) {
    for (const PixelRect& r : *regions) DrawRegion(items, r, now);
  } else {
    DrawRegion(items, {0, 0, static_cast<float>(w), static_cast<float>(h)}, now);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.EndFrame(regions == nullptr);
  texts_.EndFrame(regions == nullptr);
}

void TreeRenderer::DrawRegion(const std::vector<DrawItem>& items, const PixelRect& area, double now) {
  auto whole = [](const PixelRect& c) {
    return SDL_Rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                    static_cast<int>(std::ceil(c.x + c.w) - std::floor(c.x)),
                    static_cast<int>(std::ceil(c.y + c.h) - std::floor(c.y))};
  };
  SDL_Rect region = whole(area);
  if (region.w <= 0 || region.h <= 0) return;
  SDL_RenderSetClipRect(renderer_, &region);
  FillRect({area.x, area.y, area.w, area.h}, kBars, 1, 0);
  // The canvas itself, under everything, so that a scene without a background is not black.
  FillRect(view_.Frame(), Color{0.93f, 0.95f, 0.98f, 1}, 1, 0);
  SDL_Rect canvasClip = whole(view_.Frame());
  if (!SDL_IntersectRect(&canvasClip, &region, &canvasClip)) return;
  for (const DrawItem& item : items) {
    if (item.alpha <= 0.002f) continue;
    SDL_Rect reach = whole(view_.ToPixels(DrawnFrame::Reach(item)));
    if (!SDL_HasIntersection(&reach, &canvasClip)) continue;
    if (item.clipped) {
      SDL_Rect r = whole(view_.ToPixels(item.clip));
      if (!SDL_IntersectRect(&r, &canvasClip, &r)) continue;
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, &canvasClip);
    }
    DrawItemOf(item, now);
  }
}

void TreeRenderer::DrawItemOf(const DrawItem& item, double now) {
  const Object& o = *item.object;
  if (item.veil) {
    DrawVeil(o);
    return;
  }
  PixelRect r = view_.ToPixels(item.rect);
  if (r.w <= 0 || r.h <= 0) return;
  if (item.piece) {
    if (const Image* img = o.Get<Image>(); img && !img->picture.empty())
      DrawPicture(img->picture, r, img->color, item.alpha, img->preserveAspect, 1, item, 0);
    return;
  }
  if (const Image* img = o.Get<Image>()) {
    if (img->picture.empty()) {
      PixelRect part = r;
      part.w *= std::clamp(img->fill, 0.0f, 1.0f);
      FillRect(part, img->color, item.alpha, img->cornerRadius * view_.scale * item.scale);
    } else {
      DrawPicture(img->picture, r, img->color, item.alpha, img->preserveAspect, img->fill, item, 0);
    }
  }
  if (const MeshPart* part = o.Get<MeshPart>(); part && part->enabled && !part->picture.empty())
    DrawPicture(part->picture, r, part->materialColor, item.alpha, true, 1, item, 1);
  const Label* label = o.Get<Label>();
  const TextInput* input = o.Get<TextInput>();
  if (label && !input) {
    DrawText(label->text, label->font, label->bold, label->fontSize, static_cast<int>(label->align),
             label->wrap, label->color, item.alpha, r, item.scale);
  }
  if (input) {
    // The input's own label, when it has one, gives the look of its text.
    std::string font = label ? label->font : "andika";
    int size = label ? label->fontSize : 80;
    bool bold = label && label->bold;
    int align = label ? static_cast<int>(label->align) : 0;
    Color ink = label ? label->color : kInputInk;
    PixelRect inner = r;
    float pad = kInputPad * view_.scale * item.scale;
    inner.x += pad;
    inner.w -= 2 * pad;
    bool empty = input->text().empty();
    float caretX = inner.x + (align == 1 ? inner.w / 2 : align == 2 ? inner.w : 0);
    if (empty) {
      Color faint{ink.r, ink.g, ink.b, ink.a * 0.45f};
      DrawText(input->placeholder, font, false, size, align, false, faint, item.alpha, inner, item.scale);
    } else {
      DrawText(input->text(), font, bold, size, align, false, ink, item.alpha, inner, item.scale, &caretX);
    }
    // The caret blinks twice a second in the focused input.
    if (input->focused && std::fmod(now, 1.0) < 0.5) {
      float h = size * 1.1f * view_.scale * item.scale;
      PixelRect caret{caretX + 2, r.y + (r.h - h) / 2, std::max(2.0f, 6 * view_.scale), h};
      FillRect(caret, ink, item.alpha, 0);
    }
  }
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
  SDL_Rect parts[3] = {{x0 + rad, y0, w - 2 * rad, h}, {x0, y0 + rad, rad, h - 2 * rad}, {x1 - rad, y0 + rad, rad, h - 2 * rad}};
  for (const SDL_Rect& p : parts)
    if (p.w > 0 && p.h > 0) SDL_RenderFillRect(renderer_, &p);
  constexpr int kSteps = 8;
  SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), a};
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  // Screen y grows down: corner 0 is the upper right, then anticlockwise.
  const int cx[4] = {x1 - rad, x0 + rad, x0 + rad, x1 - rad};
  const int cy[4] = {y0 + rad, y0 + rad, y1 - rad, y1 - rad};
  for (int corner = 0; corner < 4; ++corner) {
    int centre = static_cast<int>(v.size());
    v.push_back({{static_cast<float>(cx[corner]), static_cast<float>(cy[corner])}, col, {0, 0}});
    for (int s = 0; s <= kSteps; ++s) {
      double ang = (corner * 90.0 + 90.0 * s / kSteps) * 3.14159265358979 / 180.0;
      v.push_back({{cx[corner] + rad * static_cast<float>(std::cos(ang)), cy[corner] - rad * static_cast<float>(std::sin(ang))},
                   col, {0, 0}});
      if (s > 0) idx.insert(idx.end(), {centre, centre + s, centre + s + 1});
    }
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void TreeRenderer::DrawPicture(const std::string& name, const PixelRect& r, const Color& tint,
                               float alpha, bool preserveAspect, float fill, const DrawItem& item,
                               int slot) {
  PixelRect dst = r;
  if (preserveAspect) {
    float aspect = pictures_.Aspect(name);
    if (dst.w / dst.h > aspect) {
      float w = dst.h * aspect;
      dst.x += (dst.w - w) / 2;
      dst.w = w;
    } else {
      float h = dst.w / aspect;
      dst.y += (dst.h - h) / 2;
      dst.h = h;
    }
  }
  if (item.piece) {
    // Pieces fly about: one stepped raster of the whole picture serves them all.
    const PictureCache::Picture* p = pictures_.Get(name, static_cast<int>(std::ceil(dst.w)),
                                                   static_cast<int>(std::ceil(dst.h)), false);
    if (!p) return;
    // One piece of the fitted picture, moved out by its offset (pixels grow downwards).
    const Rect& s = item.source;
    PixelRect whole = dst;
    dst = {whole.x + (s.x + item.pieceOffset.x) * whole.w, whole.y + (1 - s.y - s.h - item.pieceOffset.y) * whole.h,
           s.w * whole.w, s.h * whole.h};
    SDL_Rect src{static_cast<int>(std::lround(s.x * p->w)), static_cast<int>(std::lround((1 - s.y - s.h) * p->h)),
                 std::max(1, static_cast<int>(std::lround(s.w * p->w))),
                 std::max(1, static_cast<int>(std::lround(s.h * p->h)))};
    SDL_SetTextureColorMod(p->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(p->texture, Byte(tint.a * alpha));
    SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyExF(renderer_, p->texture, &src, &d, -item.angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  Uint8 a = Byte(tint.a * alpha);
  if (a == 0) return;
  // A picture holding its size lands on whole pixels and is rasterised for exactly them; one
  // being scaled, turned or resized from frame to frame (a pulse, a turning model) is stretched
  // from a stepped raster instead, so that it does not rasterise every frame.
  // The size is rounded on its own, so that a picture keeps it wherever it moves (and the same
  // picture at the same size, twelve keys, shares one raster).
  int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
  int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  bool still = item.scale == 1 && item.angle == 0;
  const void* key = reinterpret_cast<const char*>(item.object) + slot;
  Size& last = pictureSizes_[key];
  if (still && last.w && (last.w != w || last.h != h)) {
    still = false;
    stretchedMoving_ = true;
  }
  last = {w, h};
  const uint32_t rgb = static_cast<uint32_t>(Byte(tint.r)) << 16 | Byte(tint.g) << 8 | Byte(tint.b);
  const PictureCache::Picture* p = pictures_.Get(name, still ? w : static_cast<int>(std::ceil(dst.w)),
                                                 still ? h : static_cast<int>(std::ceil(dst.h)), still, rgb);
  if (!p) return;
  if (p->tinted) SDL_SetTextureColorMod(p->texture, 255, 255, 255);
  else SDL_SetTextureColorMod(p->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(p->texture, a);
  SDL_SetTextureBlendMode(p->texture, p->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  fill = std::clamp(fill, 0.0f, 1.0f);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(p->w * fill))), p->h};
  int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  if (still && p->w == w && p->h == h) {
    SDL_Rect d{x0, y0, src.w, h};
    if (flip) SDL_RenderCopyEx(renderer_, p->texture, &src, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopy(renderer_, p->texture, &src, &d);
    return;
  }
  SDL_FRect d{dst.x, dst.y, dst.w * fill, dst.h};
  if (item.angle != 0 || flip) {
    SDL_RenderCopyExF(renderer_, p->texture, &src, &d, -item.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  } else {
    SDL_RenderCopyF(renderer_, p->texture, &src, &d);
  }
}

void TreeRenderer::DrawVeil(const Object& o) {
  const SurfaceRenderer* surface = o.Get<SurfaceRenderer>();
  if (!surface || !surface->material) return;
  const Material& m = *surface->material;
  const PixelRect frame = view_.Frame();
  if (m.name == CameraVeil::kBlack) {
    FillRect(frame, Color{0, 0, 0, 1}, m.color.a, 0);
    return;
  }
  if (m.name != CameraVeil::kMosaic) return;
  // A mosaic of what is drawn so far: one sample per square cell, drawn back large.
  const float cell = m.Vector("_CellSize")[0] * frame.w;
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

void TreeRenderer::DrawText(const std::string& text, const std::string& font, bool bold,
                            int fontSize, int align, bool wrap, const Color& c, float alpha,
                            const PixelRect& r, float scale, float* caretX) {
  if (text.empty()) return;
  Uint8 a = Byte(c.a * alpha);
  if (a == 0) return;
  float px = fontSize * view_.scale * scale;
  if (px < 2) return;
  int wrapPx = wrap ? std::max(1, static_cast<int>(r.w)) : 0;
  // What is being typed is shown as it is, caret and all.
  const Fitted typed{text, px};
  const Fitted& fitted = caretX ? typed : FitText(text, font, bold, px, wrapPx, r);
  px = fitted.px;
  const bool still = scale == 1;
  const uint32_t rgb = static_cast<uint32_t>(Byte(c.r)) << 16 | Byte(c.g) << 8 | Byte(c.b);
  const TextCache::Text* t = texts_.Get(fitted.text, font, bold, px, wrapPx, align, still, rgb);
  if (!t) return;
  // Drawn at the asked size; shrunk further when it would overflow its rectangle.
  float k = px / t->px;
  float w = t->w * k, h = t->h * k;
  float fit = std::min({1.0f, r.w / std::max(1.0f, w), r.h * 1.15f / std::max(1.0f, h)});
  w *= fit;
  h *= fit;
  float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  if (t->tinted) SDL_SetTextureColorMod(t->texture, 255, 255, 255);
  else SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t->texture, a);
  if (still && fit == 1) {
    // Rendered for this size: copied 1:1 at whole pixels.
    SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w, t->h};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &d);
  } else {
    SDL_FRect d{x, y, w, h};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
  }
  if (caretX) *caretX = x + w;
}

}  // namespace brontix
