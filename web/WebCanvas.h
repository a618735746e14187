#pragma once
// Draws a frame's plain draw commands on the page's <canvas> (2D context): rectangles,
// rounded rectangles, pictures decoded and tinted by the browser, text in the web fonts and
// nested clips, all inside the design canvas but what is drawn beyond it: where the window is
// wider or taller than the canvas the scene's backdrop reaches into the margins, so a
// portrait phone or a wide monitor shows the scene, not bars.
#include <string>

#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"
#include "interface/FrameChanges.h"

namespace brontix {

class WebCanvas : public PictureSizes {
 public:
  // Width over height of a picture once the browser has decoded it; 1 until then.
  float Aspect(const std::string& name) override;

  // Draws the frame, unless it is the one on show and nothing came in (a picture, a font, a
  // new window size) that would draw it otherwise; `always` draws it anyway (screenshots).
  void Paint(const DrawFrame& frame, bool always = false);
  // Where the last frame's canvas sat in the window, for pointer hits.
  const CanvasView& view() const { return view_; }

 private:
  void FillMargins(const DrawCommand& c);
  void PaintCommand(const DrawCommand& c);
  CanvasView view_;
  FrameChanges shown_;
  bool painted_ = false;
};

}  // namespace brontix
