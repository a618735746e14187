/*
 * Puts frames of draw commands on an SDL window, through an accelerated renderer or straight into
 * the window's own surface, redrawing only what changed where it can. Open settles which of the
 * two is used, and a set surface_ marks the software one from then on. Draw compares the frame
 * with last_, lets plan_ choose the regions and whether a base picture is composed, has tree_
 * draw, then shows the result. Pixels survive between calls in frame_ when accelerated, and in the
 * surface itself in software.
 */
#include "frontend/WindowCanvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <strings.h>

#include "frontend/TreeRenderer.h"
#include "platform/Log.h"

namespace brontix {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// A kernel graphics device; without one every GL stack draws in software.
bool HasGpu() {
  // With an error code the iterator does not throw when the folder cannot be opened: it equals the
  // end, the loop is skipped and the answer is false.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind("renderD", 0) == 0 || n.rfind("card", 0) == 0) return true;
  }
  return false;
}

// The GL renderer's own name for the chip, empty when it is not GL.
std::string GlChip(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* s = get ? get(kGlRenderer) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

bool SoftwareChip(const std::string& chip) {
  for (const char* w : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (chip.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<WindowCanvas> WindowCanvas::Open(SDL_Window* window, const std::string& assetRoot, Log* log) {
  std::unique_ptr<WindowCanvas> c(new WindowCanvas(window, assetRoot, log));
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool named = asked && *asked;
  // A driver named in the hint decides alone: "software" in any case skips acceleration, and
  // another name is kept even if its chip turns out to draw in software. The device check counts
  // only when none is named.
  bool software = named ? strcasecmp(asked, "software") == 0 : !HasGpu();
  if (!software && c->OpenAccelerated() && !named) {
    std::string chip = GlChip(c->renderer_);
    if (SoftwareChip(chip)) {
      if (log) log->Write("GL draws in software here (" + chip + "): using the software renderer");
      c->Close();
      software = true;
    }
  }
  if (!c->renderer_ && !c->OpenSoftware()) {
    if (log) log->Write(std::string("No renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  if (log) log->Write("Window drawn by the " + c->name_ + " renderer");
  return c;
}

WindowCanvas::WindowCanvas(SDL_Window* window, std::string assetRoot, Log* log)
    : window_(window), assetRoot_(std::move(assetRoot)), log_(log) {}

WindowCanvas::~WindowCanvas() { Close(); }

bool WindowCanvas::noFont() const { return tree_ && tree_->texts().noFont(); }

void WindowCanvas::DropBase() {
  if (base_) SDL_DestroyTexture(base_);
  base_ = nullptr;
  baseObjects_ = 0;
}

// Draws the commands of the first `objects` objects into base_, which later draws copy from
// instead of repeating them. On false base_ is null, so Draw falls back to drawing every command.
bool WindowCanvas::ComposeBase(const DrawFrame& frame, const FrameChanges& changes, size_t objects, int w,
                               int h) {
  if (!base_ || baseW_ != w || baseH_ != h) {
    DropBase();
    SDL_RendererInfo info;
    uint32_t format = surface_ ? surface_->format->format : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
    base_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!base_) return false;
    baseW_ = w;
    baseH_ = h;
  }
  SDL_SetRenderTarget(renderer_, base_);
  tree_->Draw(frame, w, h, nullptr, {0, changes.FirstCommand(objects), nullptr});
  baseStretched_ = tree_->stretchedMoving();
  // In software frame_ is null, which SDL takes as the renderer's default target, here the window
  // surface.
  SDL_SetRenderTarget(renderer_, frame_);
  baseObjects_ = objects;
  ++basesComposed_;
  return true;
}

void WindowCanvas::Close() {
  DropBase();
  plan_ = RedrawPlan{};
  tree_.reset();  // its textures belong to the renderer
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  // The surface belongs to the window and SDL frees it, so only the pointer is let go.
  surface_ = nullptr;
  whole_ = true;
}

bool WindowCanvas::OpenAccelerated() {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Waiting for the display's refresh is a wish, not a need: a driver that refuses it gets a
  // second try without.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) return false;
  SDL_RendererInfo info;
  name_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "accelerated";
  tree_ = std::make_unique<TreeRenderer>(renderer_, assetRoot_, log_);
  return true;
}

bool WindowCanvas::OpenSoftware() {
  // SDL would otherwise put the window's memory in a GL texture, loading the GL stack anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  surface_ = SDL_GetWindowSurface(window_);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) {
    surface_ = nullptr;
    return false;
  }
  surfaceW_ = surface_->w;
  surfaceH_ = surface_->h;
  name_ = "software";
  tree_ = std::make_unique<TreeRenderer>(renderer_, assetRoot_, log_);
  tree_->SetTargetFormat(surface_->format->format);
  whole_ = true;
  return true;
}

void WindowCanvas::OutputSize(int* w, int* h) const {
  if (surface_) {
    *w = surfaceW_;
    *h = surfaceH_;
  } else {
    SDL_GetRendererOutputSize(renderer_, w, h);
  }
}

PictureSizes& WindowCanvas::sizes() { return *tree_; }

bool WindowCanvas::Draw(const DrawFrame& frame) {
  if (surface_) {
    // A resized window gets new memory, and the renderer drawing into the old one must go.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s != surface_ || !s || s->w != surfaceW_ || s->h != surfaceH_) {
      Close();
      if (!OpenSoftware()) return false;
    }
  }
  int w = 0, h = 0;
  OutputSize(&w, &h);
  if (w <= 0 || h <= 0) return false;
  // What a window's back buffer holds after presenting is undefined, so drawing regions alone
  // needs a texture that keeps the rest. A new one holds nothing yet, hence whole_.
  if (!surface_ && (!frame_ || frameW_ != w || frameH_ != h)) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    frameW_ = w;
    frameH_ = h;
    whole_ = true;
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  view_ = CanvasView::Fit(w, h, frame.canvas);
  FrameChanges next(frame, &view_);
  // Without a kept frame (no render targets) every change draws the whole window.
  const bool kept = surface_ || frame_;
  RedrawPlan::Step step = plan_.Next(next.Since(last_), view_, whole_ || !kept, settle_, kept);
  if (!step.draw) {
    // The frame is remembered though nothing was drawn, so the next comparison starts from it.
    last_ = std::move(next);
    return false;
  }
  const bool whole = step.whole;
  if (step.dropBase) DropBase();
  baseStretched_ = false;
  if (step.composeBase && !ComposeBase(frame, next, step.composeBase, w, h)) plan_.BaseFailed();
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);
  TreeRenderer::Range top;
  // With a base in place only the commands after its objects are drawn, over a copy of it. Without
  // one, the default range covers the entire frame.
  if (base_) top = {next.FirstCommand(baseObjects_), static_cast<size_t>(-1), base_};
  tree_->Draw(frame, w, h, whole ? nullptr : &step.regions, top);
  // A screen drawn afresh shows all it needs: the rasters of the one before go.
  if (whole && !base_) tree_->DropIdleRasters();
  const bool stretched = tree_->stretchedMoving() || baseStretched_;
  if (surface_) {
    // SDL may hold draw calls back in a batch; they must reach the surface before it is shown.
    SDL_RenderFlush(renderer_);
    if (whole) SDL_UpdateWindowSurface(window_);
    else {
      std::vector<SDL_Rect> rects;
      for (const PixelRect& r : step.regions)
        rects.push_back({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
  } else {
    if (frame_) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  last_ = std::move(next);
  whole_ = false;
  // Once a picture was drawn stretched, settle_ stays true through partial draws and clears only
  // after a whole draw without stretching. For example, stretched, then a partial unstretched
  // draw, leaves it true; a whole unstretched one then makes it false.
  settle_ = stretched || (settle_ && !whole);
  ++drawn_;
  pixels_ += step.area;
  if (whole) ++wholeDrawn_;
  return true;
}

}  // namespace brontix
