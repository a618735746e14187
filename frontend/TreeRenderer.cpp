#include "frontend/TreeRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

void TreeRenderer::Draw(const std::vector<DrawItem>& items, int w, int h, Vec2 canvas, double now) {
  view_ = CanvasView::Fit(w, h, canvas);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, Byte(kBars.r), Byte(kBars.g), Byte(kBars.b), 255);
  SDL_RenderClear(renderer_);
  // The canvas itself, under everything, so that a scene without a background is not black.
  FillRect(view_.Frame(), Color{0.93f, 0.95f, 0.98f, 1}, 1, 0);
  PixelRect frame = view_.Frame();
  SDL_Rect canvasClip{static_cast<int>(std::floor(frame.x)), static_cast<int>(std::floor(frame.y)),
                      static_cast<int>(std::ceil(frame.w)), static_cast<int>(std::ceil(frame.h))};
  for (const DrawItem& item : items) {
    if (item.alpha <= 0.002f) continue;
    if (item.clipped) {
      PixelRect c = view_.ToPixels(item.clip);
      SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                 static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
      SDL_IntersectRect(&r, &canvasClip, &r);
      if (r.w <= 0 || r.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, &canvasClip);
    }
    DrawItemOf(item, now);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.EndFrame();
  texts_.EndFrame();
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
      DrawPicture(img->picture, r, img->color, item.alpha, img->preserveAspect, 1, item);
    return;
  }
  if (const Image* img = o.Get<Image>()) {
    if (img->picture.empty()) {
      PixelRect part = r;
      part.w *= std::clamp(img->fill, 0.0f, 1.0f);
      FillRect(part, img->color, item.alpha, img->cornerRadius * view_.scale * item.scale);
    } else {
      DrawPicture(img->picture, r, img->color, item.alpha, img->preserveAspect, img->fill, item);
    }
  }
  if (const MeshPart* part = o.Get<MeshPart>(); part && part->enabled && !part->picture.empty())
    DrawPicture(part->picture, r, part->materialColor, item.alpha, true, 1, item);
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

void TreeRenderer::DrawPicture(const std::string& name, const PixelRect& r, const Color& tint,
                               float alpha, bool preserveAspect, float fill, const DrawItem& item) {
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
  const PictureCache::Picture* p = pictures_.Get(name, dst.w, dst.h);
  if (!p) return;
  if (item.piece) {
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
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyExF(renderer_, p->texture, &src, &d, -item.angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  Uint8 a = Byte(tint.a * alpha);
  if (a == 0) return;
  SDL_SetTextureColorMod(p->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(p->texture, a);
  fill = std::clamp(fill, 0.0f, 1.0f);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(p->w * fill))), p->h};
  SDL_FRect d{dst.x, dst.y, dst.w * fill, dst.h};
  int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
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
  const TextCache::Text* t = texts_.Get(fitted.text, font, bold, px, wrapPx, align);
  if (!t) return;
  // Drawn at the asked size; shrunk further when it would overflow its rectangle.
  float k = px / t->px;
  float w = t->w * k, h = t->h * k;
  float fit = std::min({1.0f, r.w / std::max(1.0f, w), r.h * 1.15f / std::max(1.0f, h)});
  w *= fit;
  h *= fit;
  float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t->texture, a);
  SDL_FRect d{x, y, w, h};
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &d);
  if (caretX) *caretX = x + w;
}

}  // namespace brontix
