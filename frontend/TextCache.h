#pragma once
// Label text as textures of one renderer, drawn white so that a colour mod gives any colour
// (colour changes, such as the problem's fade-in, cost no new texture). Kept by text, font,
// boldness, pixel size and wrap width; unused ones are let go. Sizes come in steps of about 6%
// (a text that grows and shrinks does not render every frame) unless asked for exactly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/LruMap.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace brontix {

class Log;

class TextCache {
 public:
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int px = 0;  // the size it was rendered at
    bool tinted = false;  // already in the colour asked for
  };

  TextCache(SDL_Renderer* renderer, Log* log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text rendered near px pixels high, wrapped at wrapPx (0: only at line breaks), lines
  // aligned 0 left, 1 centre, 2 right; `exact`: at px rounded, to be copied 1:1. With a
  // colour (0xRRGGBB) it comes already in it when it can (tinted set): a text holds a few
  // colours, one that keeps changing colour is colour-modulated instead. Null for empty text
  // or no font.
  const Text* Get(const std::string& text, const std::string& font, bool bold, float px,
                  int wrapPx, int align, bool exact = false, uint32_t colour = 0xFFFFFF);
  // Ends a drawing, as PictureCache::EndFrame does.
  void EndFrame(bool whole);
  // Pixels held in rendered texts now.
  long heldPixels() const { return held_; }
  // Lets go of what the last drawing did not use: after a whole drawing, what is not on show.
  void DropIdle();
  // The width in pixels of one line of text at px pixels high (no wrapping); 0 without a font.
  float LineWidth(const std::string& text, const std::string& font, bool bold, float px);

  // The font file for a font name ("andika", "opendyslexic"); Andika for any other name.
  static std::string FontFile(const std::string& font, bool bold);
  // The file fontconfig offers for a rounded sans-serif of that weight; empty when none.
  static std::string FallbackFontFile(bool bold);
  // The font for right-to-left runs (Urdu's letters, which the main fonts do not hold).
  static std::string RightToLeftFontFile(bool bold);
  // Where the three come from (tests point them at missing files).
  std::string (*fontFile)(const std::string&, bool) = &FontFile;
  std::string (*fallbackFile)(bool) = &FallbackFontFile;
  std::string (*rightToLeftFile)(bool) = &RightToLeftFontFile;
  // Set once neither the font asked for nor the fallback opened: text cannot be drawn.
  bool noFont() const { return noFont_; }
  static int SizeStep(float px);

 private:
  TTF_Font* Font(const std::string& file, int px);
  TTF_Font* FontOrFallback(const std::string& file, bool bold, int px);
  // The font for runs of each direction, given the main font.
  std::function<TTF_Font*(bool)> RunFonts(TTF_Font* main, bool bold, int px);
  bool noFont_ = false;
  std::map<std::string, std::string> fallbacks_;
  SDL_Renderer* renderer_;
  Log* log_;
  long frame_ = 0;  // whole drawings
  long tick_ = 0;   // drawings
  struct OpenFont {
    TTF_Font* font = nullptr;  // null: the file does not open
    int px = 0;                // the size it is set to now
    long lastUsed = 0;
  };
  static constexpr size_t kSizesPerFile = 3;
  std::map<std::string, std::vector<OpenFont>> fonts_;  // by file
  long fontTick_ = 0;
  // Text, font file, pixel size, wrap width, alignment.
  using Key = std::tuple<std::string, std::string, int, int, int>;
  // One rendering as textures by colour (white: for colour modulation). Its pixels are not
  // kept: a colour asked for later renders the text again.
  struct Entry {
    int w = 0, h = 0, px = 0;
    std::map<uint32_t, Text> byColour;
    long lastUsed = 0;
    long lastTick = 0;
    long Pixels() const { return static_cast<long>(w) * h * static_cast<long>(byColour.size()); }
  };
  SDL_Surface* Render(const Key& key, bool bold);
  static void Free(Entry& e);
  std::map<Key, Entry> texts_;
  long held_ = 0;
  // Widths of single lines by text, font file and size step: fitting a label measures its
  // words again whenever its box changes (a label that moves or grows).
  LruMap<std::string, float> widths_{4096};
};

}  // namespace brontix
