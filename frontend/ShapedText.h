#pragma once
// Text that holds a right-to-left script (Urdu), laid out as its readers read it: each line
// split into runs of one direction (ICU's bidi), each run shaped by SDL_ttf's HarfBuzz with
// its own direction and script, the runs placed in their visual order. Right-to-left runs
// take the script's own font; numbers and Latin words inside stay left to right in the main
// font, with Western digits as written.
#include <functional>
#include <string>
#include <string_view>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace brontix {

class ShapedText {
 public:
  // The font for a run: the script's own (rightToLeft) or the main one.
  using Fonts = std::function<TTF_Font*(bool rightToLeft)>;

  // True when the text holds a letter of a right-to-left script.
  static bool RightToLeft(std::string_view utf8);
  // The width in pixels of the text as one line.
  static int LineWidth(const std::string& utf8, const Fonts& fonts);
  // The text in white on clear, broken at spaces to lines of at most wrapPx (0: only at line
  // breaks), lines aligned 0 left, 1 centre, 2 right. Null when nothing could be drawn.
  static SDL_Surface* Render(const std::string& utf8, const Fonts& fonts, int wrapPx, int align);
};

}  // namespace brontix
