#pragma once
// An off-screen picture of the game: SDL's software renderer drawing into a memory surface of
// a fixed size. Needs no display and no video driver; screenshots and tests use it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/DrawCommand.h"
#include "platform/Vec.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace brontix {

class Engine;
class Log;
class TreeRenderer;

class OffscreenCanvas {
 public:
  // Fails (ok() false, the log says why) only when SDL cannot make the surface.
  OffscreenCanvas(int w, int h, const std::string& assetRoot, Log* log);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }

  void Draw(const DrawFrame& frame);
  // What commands for this canvas ask about pictures.
  PictureSizes& sizes();
  // Writes the last drawing as a PNG; false and *error on failure.
  bool SavePng(const std::string& file, std::string* error) const;
  // The colour at a pixel of the last drawing, as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;
  const TreeRenderer& renderer() const { return *tree_; }
  TreeRenderer& renderer() { return *tree_; }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TreeRenderer> tree_;
  // Without a renderer no picture is known.
  struct Unknown : PictureSizes {
    float Aspect(const std::string&) override { return 1; }
  } unknown_;
};

}  // namespace brontix
