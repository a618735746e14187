#include "frontend/ShapedText.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brontix {

namespace {

struct Run {
  std::string text;
  bool rightToLeft = false;
};

struct BidiCloser {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

// One line's runs, left to right as they are seen. The paragraph reads right to left: the
// text is in a right-to-left language even where it starts with a name or a number.
std::vector<Run> VisualRuns(const std::string& line) {
  std::vector<Run> out;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(line);
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(u.length(), 0, &err));
  if (U_SUCCESS(err)) ubidi_setPara(bidi.get(), u.getBuffer(), u.length(), 1, nullptr, &err);
  if (U_FAILURE(err)) return {{line, true}};
  const int32_t runs = ubidi_countRuns(bidi.get(), &err);
  for (int32_t i = 0; U_SUCCESS(err) && i < runs; ++i) {
    int32_t start = 0, length = 0;
    const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), i, &start, &length);
    Run r;
    u.tempSubString(start, length).toUTF8String(r.text);
    r.rightToLeft = dir == UBIDI_RTL;
    out.push_back(std::move(r));
  }
  return out;
}

// A run in one font: the script's own font holds neither "/" nor every sign a sentence uses,
// so those parts of a right-to-left run go to the main font, still in the run's direction.
struct Piece {
  std::string text;
  bool rightToLeft = false;
  TTF_Font* font = nullptr;
};

TTF_Font* Prepared(TTF_Font* f, bool rightToLeft) {
  if (!f) return nullptr;
  TTF_SetFontDirection(f, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  // Arabic letters join only when shaped as Arabic; the main font guesses its own script.
  if (rightToLeft) TTF_SetFontScriptName(f, "Arab");
  return f;
}

// The pieces of a line, left to right as they are seen.
std::vector<Piece> Pieces(const std::string& line, const ShapedText::Fonts& fonts) {
  std::vector<Piece> out;
  TTF_Font* main = fonts(false);
  TTF_Font* script = fonts(true);
  for (const Run& r : VisualRuns(line)) {
    if (!r.rightToLeft || !script || script == main) {
      out.push_back({r.text, r.rightToLeft, r.rightToLeft && script ? script : main});
      continue;
    }
    // Split in reading order, then laid out from the right: the last piece is seen first.
    std::vector<Piece> split;
    const auto* s = reinterpret_cast<const uint8_t*>(r.text.data());
    const auto n = static_cast<int32_t>(r.text.size());
    for (int32_t i = 0; i < n;) {
      const int32_t at = i;
      UChar32 c = 0;
      U8_NEXT(s, i, n, c);
      TTF_Font* f = c < 0 || c == ' ' || TTF_GlyphIsProvided32(script, static_cast<Uint32>(c)) || !main ? script : main;
      if (split.empty() || split.back().font != f) split.push_back({"", true, f});
      split.back().text.append(r.text, static_cast<size_t>(at), static_cast<size_t>(i - at));
    }
    out.insert(out.end(), split.rbegin(), split.rend());
  }
  return out;
}

int RunWidth(TTF_Font* f, const std::string& text) {
  int w = 0, h = 0;
  return f && !text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

SDL_Surface* Clear(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  // White at no opacity, so that scaled edges fade to white rather than to black.
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
  return s;
}

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

SDL_Surface* RenderLine(const std::string& line, const ShapedText::Fonts& fonts) {
  struct Drawn {
    SDL_Surface* surface = nullptr;
    int width = 0, ascent = 0;
  };
  std::vector<Drawn> pieces;
  int width = 0, ascent = 0, descent = 0;
  for (const Piece& r : Pieces(line, fonts)) {
    TTF_Font* f = Prepared(r.font, r.rightToLeft);
    if (!f) continue;
    Drawn p{nullptr, RunWidth(f, r.text), TTF_FontAscent(f)};
    ascent = std::max(ascent, p.ascent);
    descent = std::max(descent, TTF_FontHeight(f) - p.ascent);
    if (!Blank(r.text)) p.surface = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (p.surface) p.width = std::max(p.width, p.surface->w);
    width += p.width;
    pieces.push_back(p);
  }
  SDL_Surface* out = Clear(width, ascent + descent);
  int x = 0;
  for (Drawn& p : pieces) {
    if (p.surface && out) {
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - p.ascent, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, out, &at);
    }
    if (p.surface) SDL_FreeSurface(p.surface);
    x += p.width;
  }
  return out;
}

std::vector<std::string> Split(const std::string& s, char at) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Words are kept whole; lines break at spaces, in reading order.
std::vector<std::string> Lines(const std::string& text, const ShapedText::Fonts& fonts, int wrapPx) {
  std::vector<std::string> out;
  for (const std::string& paragraph : Split(text, '\n')) {
    if (wrapPx <= 0) {
      out.push_back(paragraph);
      continue;
    }
    std::string line;
    for (const std::string& word : Split(paragraph, ' ')) {
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && ShapedText::LineWidth(longer, fonts) > wrapPx) {
        out.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

bool ShapedText::RightToLeft(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto n = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0x590) continue;
    const UCharDirection d = u_charDirection(c);
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
  }
  return false;
}

int ShapedText::LineWidth(const std::string& utf8, const Fonts& fonts) {
  int w = 0;
  for (const Piece& p : Pieces(utf8, fonts)) w += RunWidth(Prepared(p.font, p.rightToLeft), p.text);
  return w;
}

SDL_Surface* ShapedText::Render(const std::string& utf8, const Fonts& fonts, int wrapPx, int align) {
  std::vector<SDL_Surface*> lines;
  int width = 0, height = 0;
  for (const std::string& line : Lines(utf8, fonts, wrapPx)) {
    SDL_Surface* s = RenderLine(line, fonts);
    if (!s) continue;
    width = std::max(width, s->w);
    height += s->h;
    lines.push_back(s);
  }
  SDL_Surface* out = lines.empty() ? nullptr : Clear(width, height);
  int y = 0;
  for (SDL_Surface* s : lines) {
    if (out) {
      const int x = align == 0 ? 0 : align == 2 ? width - s->w : (width - s->w) / 2;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, y, s->w, s->h};
      SDL_BlitSurface(s, nullptr, out, &at);
    }
    y += s->h;
    SDL_FreeSurface(s);
  }
  return out;
}

}  // namespace brontix
