#pragma once
// Draws a draw list with one SDL renderer: plain and rounded rectangles, pictures tinted by
// their colour (colour times picture, as a sprite is), model parts tinted by their material
// colour, label text and text inputs with a caret, all faded by their opacity. The canvas is
// fitted into the target (see CanvasView) and the bars around it are dark. Opaque fills and
// pictures are copied without blending; still pictures and text are copied 1:1 at whole pixels.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/CanvasView.h"
#include "frontend/DrawList.h"
#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"

struct SDL_Renderer;

namespace brontix {

class Log;
class Object;
struct Color;

// The camera veils the renderer knows, by material name.
struct CameraVeil {
  static constexpr const char* kMosaic = "Pixelation_Fader";
  static constexpr const char* kBlack = "BlackFade";
};

class TreeRenderer {
 public:
  TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log);

  // Clears the target of w x h pixels and draws the items; `now` makes the caret blink. With
  // regions (pixels), only they are cleared and drawn again; the rest of the target stays.
  void Draw(const std::vector<DrawItem>& items, int w, int h, Vec2 canvas, double now,
            const std::vector<PixelRect>* regions = nullptr);
  const CanvasView& view() const { return view_; }
  // The pixel format of the target (an SDL_PixelFormatEnum), for pictures copied straight in.
  void SetTargetFormat(uint32_t format) { pictures_.SetTargetFormat(format); }
  // Whether the last Draw stretched a picture whose size is changing; once it holds still,
  // one more drawing puts it at its exact size.
  bool stretchedMoving() const { return stretchedMoving_; }
  const TextCache& texts() const { return texts_; }

  // A label's text and pixel size once fitted into its rectangle (kept: the fitting measures).
  // Words are never broken: the text shrinks, to no less than 60% (and 14 px), and past that
  // ends with an ellipsis. wrapPx 0: one line.
  struct Fitted {
    std::string text;
    float px;
  };
  const Fitted& FitText(const std::string& text, const std::string& font, bool bold, float px, int wrapPx,
                        const PixelRect& r);

 private:
  void DrawRegion(const std::vector<DrawItem>& items, const PixelRect& area, double now);
  void DrawItemOf(const DrawItem& item, double now);
  void DrawVeil(const Object& o);
  void FillRect(const PixelRect& r, const Color& c, float alpha, float radius);
  void DrawPicture(const std::string& name, const PixelRect& r, const Color& tint, float alpha,
                   bool preserveAspect, float fill, const DrawItem& item, int slot);
  void DrawText(const std::string& text, const std::string& font, bool bold, int fontSize,
                int align, bool wrap, const Color& c, float alpha, const PixelRect& r,
                float scale, float* caretX = nullptr);

  struct Size {
    int w = 0, h = 0;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const void*, Size> pictureSizes_;  // by object, as last drawn
  bool stretchedMoving_ = false;
  std::map<std::tuple<std::string, std::string, bool, int, int, int, int>, Fitted> fitted_;
  PictureCache pictures_;
  TextCache texts_;
  CanvasView view_;
};

}  // namespace brontix
