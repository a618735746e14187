#pragma once
// The window's picture. It keeps the last drawn frame and, given the next draw list, draws only
// when something visible changed, and then only the regions that changed (most of a still
// screen, such as the backdrop, panels and keys, is never drawn twice). What lies under the
// lowest thing that keeps changing (a moving bar over the scene's art) is kept composed in a
// picture of its own, so a changed region starts as a plain copy of it.
//
// The renderer: the one SDL_RENDER_DRIVER names when it is set; SDL's software renderer
// straight into the window's memory where the machine has no GPU (a GL stack that rasterises
// in software costs far more memory and time for the same pixels); else the accelerated one
// with vsync, drawing into a kept texture.
#include <memory>
#include <string>
#include <vector>

#include "interface/CanvasView.h"
#include "interface/DrawCommand.h"
#include "interface/FrameChanges.h"
#include "interface/RedrawPlan.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace brontix {

class Log;
class TreeRenderer;

class WindowCanvas {
 public:
  // Null (and the log says why) when no renderer works for the window.
  static std::unique_ptr<WindowCanvas> Open(SDL_Window* window, const std::string& assetRoot, Log* log);
  ~WindowCanvas();
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  // Draws and presents what changed since the last drawn frame; false when nothing did.
  bool Draw(const DrawFrame& frame);
  // What commands for this window ask about pictures (valid while the canvas is open).
  PictureSizes& sizes();
  // The next Draw draws the whole window (it was uncovered, resized, or lost its textures).
  void Invalidate() { whole_ = true; }
  // Where the canvas lies in the window's pixels, as last drawn.
  const CanvasView& view() const { return view_; }
  // The renderer's name ("software", "opengl", ...).
  const std::string& name() const { return name_; }
  // Frames drawn so far, and how many of them were drawn whole.
  long framesDrawn() const { return drawn_; }
  long framesWhole() const { return wholeDrawn_; }
  // Pixels drawn again so far (a whole drawing counts the window), and how many times the
  // layers under what changes were composed.
  long long pixelsDrawn() const { return pixels_; }
  long basesComposed() const { return basesComposed_; }
  // Whether the layers under what changes are kept composed now.
  bool holdsBase() const { return base_ != nullptr; }
  // Set once no font at all could be opened: no text can be drawn.
  bool noFont() const;
  // Pixel size of what the window shows.
  void OutputSize(int* w, int* h) const;

 private:
  WindowCanvas(SDL_Window* window, std::string assetRoot, Log* log);
  bool OpenSoftware();
  bool OpenAccelerated();
  void Close();
  void DropBase();
  // Composes the frame's first `objects` objects into the kept base.
  bool ComposeBase(const DrawFrame& frame, const FrameChanges& changes, size_t objects, int w, int h);

  SDL_Window* window_;
  std::string assetRoot_;
  Log* log_;
  std::string name_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // software: the window's own memory
  int surfaceW_ = 0, surfaceH_ = 0;
  SDL_Texture* frame_ = nullptr;    // accelerated: the kept frame
  int frameW_ = 0, frameH_ = 0;
  std::unique_ptr<TreeRenderer> tree_;
  FrameChanges last_;
  CanvasView view_;
  bool whole_ = true;
  bool settle_ = false;  // a resized picture was stretched: draw whole once it holds still
  long drawn_ = 0, wholeDrawn_ = 0, basesComposed_ = 0;
  long long pixels_ = 0;
  // The kept base: the last frame's first baseObjects_ objects drawn, baseW_ x baseH_.
  SDL_Texture* base_ = nullptr;
  int baseW_ = 0, baseH_ = 0;
  size_t baseObjects_ = 0;
  bool baseStretched_ = false;  // the base was composed while a picture still changed size
  RedrawPlan plan_;
};

}  // namespace brontix
