#pragma once
// Draws a frame of draw commands with one SDL renderer: plain and rounded rectangles,
// pictures tinted by their colour (colour times picture, as a sprite is), text fitted into its
// box with an optional caret, mosaics of what is drawn, and nested clips, all faded by their
// opacity. The canvas is fitted into the target (see CanvasView); only a backdrop draws
// outside it. Opaque fills and pictures are copied without blending; still pictures and text
// are copied 1:1 at whole pixels.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL2/SDL_rect.h>

#include "frontend/LruMap.h"
#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace brontix {

class Log;

class TreeRenderer : public PictureSizes {
 public:
  TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log);

  // Clears the target of w x h pixels and draws the frame. With regions (pixels), only they
  // are cleared and drawn again; the rest of the target stays.
  void Draw(const DrawFrame& frame, int w, int h, const std::vector<PixelRect>* regions = nullptr);
  // Part of a frame: its commands from `from` up to `to`. With `under`, a picture of the
  // same size holding the commands before `from` drawn, each region starts as a plain copy of
  // it rather than cleared (the clips in force at `from` hold all the same).
  struct Range {
    size_t from = 0, to = static_cast<size_t>(-1);
    SDL_Texture* under = nullptr;
  };
  void Draw(const DrawFrame& frame, int w, int h, const std::vector<PixelRect>* regions, const Range& range);
  const CanvasView& view() const { return view_; }
  float Aspect(const std::string& name) override { return pictures_.Aspect(name); }
  // The pixel format of the target (an SDL_PixelFormatEnum), for pictures copied straight in.
  void SetTargetFormat(uint32_t format) { pictures_.SetTargetFormat(format); }
  // Whether the last Draw stretched a picture whose size is changing; once it holds still,
  // one more drawing puts it at its exact size.
  bool stretchedMoving() const { return stretchedMoving_; }
  const TextCache& texts() const { return texts_; }
  const PictureCache& pictures() const { return pictures_; }
  // Lets go of the rasters the last drawing did not use: after a whole drawing, those of a
  // screen that has gone.
  void DropIdleRasters();

  // A label's text and pixel size once fitted into its rectangle (kept: the fitting measures).
  // Words are never broken: the text shrinks, to no less than 60% (and 14 px), and past that
  // ends with an ellipsis. wrapPx 0: one line.
  struct Fitted {
    std::string text;
    float px;
  };
  // usualPx, when given, is the size the floor is reckoned from (text grown by the player).
  const Fitted& FitText(const std::string& text, const std::string& font, bool bold, float px, int wrapPx,
                        const PixelRect& r, float usualPx = 0);

 private:
  void DrawRegion(const DrawFrame& frame, const PixelRect& area, const Range& range);
  void ApplyClip(const SDL_Rect& r);
  void FillRect(const PixelRect& r, const Color& c, float alpha, float radius);
  // Everything of the target outside the canvas.
  void FillMargins(const Color& c, float alpha);
  void DrawPicture(const DrawCommand& c, const PixelRect& dst, int slot);
  void DrawText(const DrawCommand& c, const PixelRect& r);
  void DrawMosaic(const DrawCommand& c);

  struct Size {
    int w = 0, h = 0;
  };
  SDL_Renderer* renderer_;
  std::map<std::pair<std::uintptr_t, int>, Size> pictureSizes_;  // by object and picture, as last drawn
  bool stretchedMoving_ = false;
  LruMap<std::string, Fitted> fitted_{2048};
  PictureCache pictures_;
  TextCache texts_;
  CanvasView view_;
  SDL_Rect region_{0, 0, 0, 0};
  SDL_Rect clip_{0, 0, 0, 0};  // the clip set on the renderer now
  std::vector<SDL_Rect> clips_;  // the canvas's own (within the region) first
};

}  // namespace brontix
