#include "frontend/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/TintedCopy.h"
#include "frontend/TrimToBudget.h"
#include "platform/Log.h"

namespace brontix {

namespace {
constexpr long kKeepFrames = 120;
constexpr long kMostPixels = 4'000'000;  // about 16 MB
constexpr size_t kMostColours = 4;  // per text
}

TextCache::TextCache(SDL_Renderer* renderer, Log* log) : renderer_(renderer), log_(log) {
  if (!TTF_WasInit() && TTF_Init() != 0 && log_) log_->Write(std::string("TTF_Init: ") + TTF_GetError());
}

void TextCache::Free(Entry& e) {
  SDL_DestroyTexture(e.text.texture);
  for (auto& [c, t] : e.coloured) SDL_DestroyTexture(t.texture);
  if (e.pixels) SDL_FreeSurface(e.pixels);
}

TextCache::~TextCache() {
  for (auto& [k, e] : texts_) Free(e);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::string TextCache::FontFile(const std::string& font, bool bold) {
  if (font == "opendyslexic")
    return bold ? "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Bold.otf"
                : "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf";
  return bold ? "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
              : "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

int TextCache::SizeStep(float px) {
  if (!(px > 4)) return 4;
  double step = std::round(std::log(px) / std::log(1.06));
  return std::clamp(static_cast<int>(std::lround(std::pow(1.06, step))), 4, 1000);
}

TTF_Font* TextCache::Font(const std::string& file, int px) {
  auto key = std::make_pair(file, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), px);
  if (!f && log_) log_->Write("Font does not open: " + file + ": " + TTF_GetError());
  fonts_[key] = f;
  return f;
}

const TextCache::Text* TextCache::Get(const std::string& text, const std::string& font, bool bold,
                                      float px, int wrapPx, int align, bool exact, uint32_t colour) {
  if (text.empty()) return nullptr;
  int size = exact ? std::clamp(static_cast<int>(std::lround(px)), 4, 1000) : SizeStep(px);
  std::string file = FontFile(font, bold);
  Key key{text, file, size, wrapPx, align};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* f = Font(file, size);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapPx)));
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (!t) {
      if (s) SDL_FreeSurface(s);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(key, Entry{{t, s->w, s->h, size}, frame_, s, {}}).first;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  e.lastTick = tick_;
  if (colour == 0xFFFFFF) return &e.text;
  auto c = e.coloured.find(colour);
  if (c != e.coloured.end()) return &c->second;
  if (e.coloured.size() >= kMostColours || !e.pixels) return &e.text;
  SDL_Texture* t = TintedTexture(renderer_, e.pixels, colour, true);
  if (!t) return &e.text;
  Text coloured = e.text;
  coloured.texture = t;
  coloured.tinted = true;
  return &e.coloured.emplace(colour, coloured).first->second;
}

void TextCache::EndFrame(bool whole) {
  long held = 0;
  std::vector<std::pair<long, Key>> idle;  // by last drawing
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (whole && frame_ - it->second.lastUsed > kKeepFrames) {
      Free(it->second);
      it = texts_.erase(it);
      continue;
    }
    held += it->second.Pixels();
    if (it->second.lastTick != tick_) idle.push_back({it->second.lastTick, it->first});
    ++it;
  }
  TrimToBudget(held, kMostPixels, idle, [this](const Key& key) {
    auto it = texts_.find(key);
    long freed = it->second.Pixels();
    Free(it->second);
    texts_.erase(it);
    return freed;
  });
  ++tick_;
  if (whole) ++frame_;
}

}  // namespace brontix
