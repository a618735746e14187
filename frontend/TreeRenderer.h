#pragma once
// Draws a frame of draw commands with one SDL renderer: plain and rounded rectangles,
// pictures tinted by their colour (colour times picture, as a sprite is), text fitted into its
// box with an optional caret, and nested clips, all faded by their opacity. The canvas is
// fitted into the target (see CanvasView) and nothing is drawn outside it.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/PictureCache.h"
#include "frontend/TextCache.h"
#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"

struct SDL_Renderer;

namespace brontix {

class Log;

class TreeRenderer : public PictureSizes {
 public:
  TreeRenderer(SDL_Renderer* renderer, const std::string& assetRoot, Log* log);

  // Clears the target of w x h pixels and draws the frame.
  void Draw(const DrawFrame& frame, int w, int h);
  const CanvasView& view() const { return view_; }
  float Aspect(const std::string& name) override { return pictures_.Aspect(name); }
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
  struct Clip {
    int x = 0, y = 0, w = 0, h = 0;
  };
  void Command(const DrawCommand& c);
  void FillRect(const PixelRect& r, const Color& c, float alpha, float radius);
  // Everything of the target outside the canvas.
  void FillMargins(const Color& c, float alpha);
  void DrawPicture(const DrawCommand& c, const PixelRect& dst);
  void DrawText(const DrawCommand& c, const PixelRect& r);
  void DrawMosaic(const DrawCommand& c);
  Clip PixelClip(const Rect& design) const;
  void ApplyClip();

  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, std::string, bool, int, int, int, int>, Fitted> fitted_;
  PictureCache pictures_;
  TextCache texts_;
  CanvasView view_;
  std::vector<Clip> clips_;  // the canvas's own first
};

}  // namespace brontix
