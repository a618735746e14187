/*
 * Draws frames through a TreeRenderer into a memory surface, which SavePng and Pixel then read
 * directly. The constructor builds surface, renderer and tree in that order, and the destructor
 * undoes them in reverse.
 */
#include "frontend/OffscreenCanvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "frontend/TreeRenderer.h"
#include "platform/Log.h"

namespace brontix {

OffscreenCanvas::OffscreenCanvas(int w, int h, const std::string& assetRoot, Log* log) : w_(w), h_(h) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) {
    if (log) log->Write(std::string("Off-screen canvas: ") + SDL_GetError());
    return;
  }
  tree_ = std::make_unique<TreeRenderer>(renderer_, assetRoot, log);
}

OffscreenCanvas::~OffscreenCanvas() {
  tree_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::Draw(const DrawFrame& frame) {
  if (!renderer_) return;
  // tree_ exists whenever renderer_ does, so the check above covers both.
  tree_->Draw(frame, w_, h_);
  // Flushes queued drawing into the surface before anyone reads its pixels.
  SDL_RenderPresent(renderer_);
}

PictureSizes& OffscreenCanvas::sizes() {
  return tree_ ? static_cast<PictureSizes&>(*tree_) : unknown_;
}

bool OffscreenCanvas::SavePng(const std::string& file, std::string* error) const {
  if (!surface_) {
    if (error) *error = "no off-screen canvas";
    return false;
  }
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    if (error) *error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

uint32_t OffscreenCanvas::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  // The pitch is in bytes and may exceed four times the width, so rows are stepped as bytes and
  // only then indexed as pixels.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

}  // namespace brontix
