#pragma once
// Draws a frame's plain draw commands on the page's <canvas> (2D context): rectangles,
// rounded rectangles, pictures decoded and tinted by the browser, text in the web fonts and
// nested clips, all inside the design canvas but what is drawn beyond it: where the window is
// wider or taller than the canvas the scene's backdrop reaches into the margins, so a
// portrait phone or a wide monitor shows the scene, not bars.
#include <string>
#include <unordered_map>

#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"
#include "interface/FrameChanges.h"
#include "interface/RedrawPlan.h"

namespace brontix {

class WebCanvas : public PictureSizes {
 public:
  // Width over height of a picture once the browser has decoded it; 1 until then.
  float Aspect(const std::string& name) override;

  // Paints what changed since the frame on show (all of it when a picture, a font or a new
  // window size came in, or `always`: screenshots); the window pixels painted, 0 for none.
  long Paint(const DrawFrame& frame, bool always = false);
  // Paints so far, and how many were whole.
  long painted() const { return painted_; }
  long paintedWhole() const { return paintedWhole_; }
  // Where the last frame's canvas sat in the window, for pointer hits.
  const CanvasView& view() const { return view_; }

 private:
  // Commands from `from` up to `to` that reach the area, inside it; it starts as the kept
  // base's pixels (`base`) or the clear colour.
  void PaintRegion(const DrawFrame& frame, const PixelRect& area, size_t from, size_t to, bool base);
  void FillMargins(const DrawCommand& c);
  void PaintCommand(const DrawCommand& c);
  // A picture's aspect once it is known: it is asked for on every frame.
  std::unordered_map<std::string, float> aspects_;
  CanvasView view_;
  FrameChanges shown_;
  RedrawPlan plan_;
  long painted_ = 0, paintedWhole_ = 0;
};

}  // namespace brontix
