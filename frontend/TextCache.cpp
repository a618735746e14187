/*
 * Renders label text to SDL textures and keeps them by text, font file, size, wrap width and
 * alignment, with one texture per colour under each. Get looks a text up and, on a miss, renders
 * it in white through a small pool of open fonts and then tints the surface. LineWidth measures
 * single lines with the same fonts and size steps but makes no texture. EndFrame must close each
 * drawing, since its counters decide which texts are stale, and DropIdle relies on it having run.
 * A missing font leads to a system font, and failing that to null or zero results.
 */
#include "frontend/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/ShapedText.h"
#include "frontend/TintedCopy.h"
#include "frontend/TrimToBudget.h"
#include "platform/Log.h"

namespace brontix {

namespace {
// Counted in whole drawings: a text last used in drawing 10 is let go at the end of drawing 131.
constexpr long kKeepFrames = 120;
constexpr long kMostPixels = 2'000'000;  // about 8 MB
constexpr size_t kMostColours = 4;  // per text
}

TextCache::TextCache(SDL_Renderer* renderer, Log* log) : renderer_(renderer), log_(log) {
  if (!TTF_WasInit() && TTF_Init() != 0 && log_) log_->Write(std::string("TTF_Init: ") + TTF_GetError());
}

// Leaves held_ and the map entry alone; callers that go on using the cache must settle both.
void TextCache::Free(Entry& e) {
  for (auto& [c, t] : e.byColour) SDL_DestroyTexture(t.texture);
  e.byColour.clear();
}

// Must run while the renderer and SDL_ttf are still up, as both textures and fonts are handed back
// to them here.
TextCache::~TextCache() {
  for (auto& [k, e] : texts_) Free(e);
  for (auto& [file, open] : fonts_)
    for (OpenFont& o : open)
      if (o.font) TTF_CloseFont(o.font);
}

std::string TextCache::FontFile(const std::string& font, bool bold) {
  if (font == "opendyslexic")
    return bold ? "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Bold.otf"
                : "/usr/share/fonts/opentype/opendyslexic/OpenDyslexic-Regular.otf";
  return bold ? "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
              : "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

std::string TextCache::RightToLeftFontFile(bool bold) {
  // Naskh rather than Nastaliq: its lines are no taller than the Latin fonts', so layouts hold.
  return bold ? "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf"
              : "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
}

// The returned function captures this, so it must not outlive the cache. Without a right-to-left
// font both directions get the main one, so text is still drawn.
std::function<TTF_Font*(bool)> TextCache::RunFonts(TTF_Font* main, bool bold, int px) {
  return [this, main, bold, px](bool rightToLeft) {
    if (!rightToLeft) return main;
    TTF_Font* f = Font(rightToLeftFile(bold), px);
    return f ? f : main;
  };
}

std::string TextCache::FallbackFontFile(bool bold) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return "";
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (pattern) {
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Only outline fonts in a format SDL_ttf reads.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitutions before a match: the user's rules first, then defaults
    // for what is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* path = nullptr;
      // The path belongs to the match, so it is copied into file before the match is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

int TextCache::SizeStep(float px) {
  // Written as a negation so that NaN also ends up at 4.
  if (!(px > 4)) return 4;
  // Rounds to the nearest whole power of 1.06: for 30 the exponent 58.37 becomes 58, which gives
  // 29 pixels, while 31 gives 59 and stays 31.
  double step = std::round(std::log(px) / std::log(1.06));
  return std::clamp(static_cast<int>(std::lround(std::pow(1.06, step))), 4, 1000);
}

// The font returned stays owned by the pool and may be set to another size by a later call for the
// same file, so use it at once and don't store it.
TTF_Font* TextCache::Font(const std::string& file, int px) {
  // A few open fonts per file, the least used one set to a new size when one more is asked
  // for: each open font holds its own copy of the file's tables and glyphs, and a banner
  // growing through a dozen sizes held a dozen of them.
  std::vector<OpenFont>& open = fonts_[file];
  ++fontTick_;
  OpenFont* least = nullptr;
  for (OpenFont& o : open) {
    if (o.px == px) {
      o.lastUsed = fontTick_;
      return o.font;
    }
    if (!least || o.lastUsed < least->lastUsed) least = &o;
  }
  if (!open.empty() && !open.front().font) return nullptr;  // the file does not open
  if (open.size() >= kSizesPerFile) {
    if (TTF_SetFontSize(least->font, px) != 0) return nullptr;
    least->px = px;
    least->lastUsed = fontTick_;
    return least->font;
  }
  TTF_Font* f = TTF_OpenFont(file.c_str(), px);
  if (!f && log_) log_->Write("Font does not open: " + file + ": " + TTF_GetError());
  // A failed opening is stored too, as a null font, so that later calls neither try the file again
  // nor log it again.
  open.push_back({f, px, fontTick_});
  return f;
}

TTF_Font* TextCache::FontOrFallback(const std::string& file, bool bold, int px) {
  if (TTF_Font* f = Font(file, px)) return f;
  // Without the game's own font any font is better than no text at all.
  const std::string key = std::string("fallback:") + (bold ? "bold" : "regular");
  auto it = fallbacks_.find(key);
  if (it == fallbacks_.end()) {
    // The answer is kept per weight even when empty, so fontconfig, which loads its whole
    // configuration, is asked at most once for each.
    it = fallbacks_.emplace(key, fallbackFile(bold)).first;
    if (log_) log_->Write("Font fallback: " + (it->second.empty() ? "none found" : it->second));
  }
  TTF_Font* f = it->second.empty() ? nullptr : Font(it->second, px);
  if (!f) noFont_ = true;
  return f;
}

SDL_Surface* TextCache::Render(const Key& key, bool bold) {
  const auto& [text, file, size, wrapPx, align] = key;
  TTF_Font* f = FontOrFallback(file, bold, size);
  if (!f) return nullptr;
  // Set on every rendering because the open font is shared by texts of different alignment.
  TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                             : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                          : TTF_WRAPPED_ALIGN_CENTER);
  if (ShapedText::RightToLeft(text)) return ShapedText::Render(text, RunFonts(f, bold, size), std::max(0, wrapPx), align);
  return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(0, wrapPx)));
}

// The pointer returned stays good until EndFrame or DropIdle lets the entry go, so it should not
// be kept across drawings.
const TextCache::Text* TextCache::Get(const std::string& text, const std::string& font, bool bold,
                                      float px, int wrapPx, int align, bool exact, uint32_t colour) {
  if (text.empty()) return nullptr;
  int size = exact ? std::clamp(static_cast<int>(std::lround(px)), 4, 1000) : SizeStep(px);
  std::string file = fontFile(font, bold);
  Key key{text, file, size, wrapPx, align};
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    Entry& e = it->second;
    // Marked as used before the colour is looked up, so a text that only lacks this colour also
    // counts as drawn.
    e.lastUsed = frame_;
    e.lastTick = tick_;
    if (auto c = e.byColour.find(colour); c != e.byColour.end()) return &c->second;
  }
  // A text that keeps changing colour is colour-modulated from its white rendering.
  bool white = colour == 0xFFFFFF || (it != texts_.end() && it->second.byColour.size() > kMostColours);
  if (white && it != texts_.end())
    if (auto c = it->second.byColour.find(0xFFFFFF); c != it->second.byColour.end()) return &c->second;
  SDL_Surface* s = Render(key, bold);
  if (!s) return nullptr;
  SDL_Texture* t = white ? SDL_CreateTextureFromSurface(renderer_, s) : TintedTexture(renderer_, s, colour, true);
  // When tinting fails the white texture serves instead; tinted stays false, which tells the
  // caller to set the colour mod.
  if (!t && !white) {
    white = true;
    t = SDL_CreateTextureFromSurface(renderer_, s);
  }
  const int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (it == texts_.end()) it = texts_.emplace(key, Entry{w, h, size, {}, frame_, tick_}).first;
  // Counts this one texture; Entry::Pixels multiplies by the number of colours to reach the same
  // sum.
  held_ += static_cast<long>(w) * h;
  return &it->second.byColour.emplace(white ? 0xFFFFFFu : colour, Text{t, w, h, size, !white}).first->second;
}

float TextCache::LineWidth(const std::string& text, const std::string& font, bool bold, float px) {
  if (text.empty()) return 0;
  const int size = SizeStep(px);
  std::string file = fontFile(font, bold);
  std::string key = text;
  key.push_back('\0');
  key += file;
  key += bold ? "\0b" : "\0r";
  key += std::to_string(size);
  // Widths are measured at the stepped size and scaled to the one asked for: 100 pixels measured
  // at 29 become about 103.4 at 30.
  if (const float* w = widths_.Find(key)) return *w * px / static_cast<float>(size);
  TTF_Font* f = FontOrFallback(file, bold, size);
  int w = 0, h = 0;
  // Failures return 0 without being stored, so the width is measured anew next time.
  if (f && ShapedText::RightToLeft(text)) w = ShapedText::LineWidth(text, RunFonts(f, bold, size));
  else if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  widths_.Put(key, static_cast<float>(w));
  return static_cast<float>(w) * px / static_cast<float>(size);
}

void TextCache::EndFrame(bool whole) {
  // As for pictures: looked over only when whole, or when they hold too much.
  if (whole || held_ > kMostPixels) {
    long held = 0;
    std::vector<std::pair<long, Key>> idle;  // by last drawing
    for (auto it = texts_.begin(); it != texts_.end();) {
      // Only whole drawings age a text: a partial one skips what lies outside its regions, though
      // that is still on show.
      if (whole && frame_ - it->second.lastUsed > kKeepFrames) {
        Free(it->second);
        it = texts_.erase(it);
        continue;
      }
      held += it->second.Pixels();
      // Texts used in this drawing are not offered for trimming, even if they alone exceed the
      // budget. Keys are copied because the callback erases entries.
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
    held_ = 0;
    for (auto& [k, e] : texts_) held_ += e.Pixels();
  }
  ++tick_;
  if (whole) ++frame_;
}

void TextCache::DropIdle() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // EndFrame has already advanced tick_, so the last drawing carries tick_ - 1.
    if (it->second.lastTick >= tick_ - 1) {
      ++it;
      continue;
    }
    held_ -= it->second.Pixels();
    Free(it->second);
    it = texts_.erase(it);
  }
}


}  // namespace brontix
