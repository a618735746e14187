#pragma once
// Pictures by asset name as textures of one renderer. SVG is rasterised at exactly the pixel
// size it is drawn, so that a still picture is a plain 1:1 copy (stretched pictures too: the
// SVG is told to fill the box); a picture whose drawn size keeps changing (a pulse) is
// rasterised in steps of about 12% instead and scaled, so that it does not rasterise every
// frame. PNG is loaded once. "flags/xx" comes from the system's 4x3 country flags. Pictures
// unused for a while are let go.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace brontix {

class Log;

class PictureCache {
 public:
  static constexpr const char* kFlagFolder = "/usr/share/iso-flags-svg/country-4x3";

  struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // every pixel fully covers what is under it
    bool tinted = false;  // already multiplied by the tint asked for
  };

  PictureCache(SDL_Renderer* renderer, std::string assetRoot, Log* log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture ready to draw at exactly w x h pixels (null when there is none). Without
  // `exact` it may come in another size, near and covering w x h, to be scaled. With a tint
  // (0xRRGGBB) it comes already multiplied by it when it can (tinted set), as SDL's colour
  // modulation would draw it but without its slow per-pixel path.
  const Picture* Get(const std::string& name, int w, int h, bool exact, uint32_t tint = 0xFFFFFF);
  // Natural width over height, 1 when unknown.
  float Aspect(const std::string& name);
  // Ends a drawing: lets go of pictures not drawn in the last few hundred whole drawings, and
  // of the longest unused ones while they hold too many pixels. (A drawing of a few regions
  // does not age what it did not reach: that is still on screen.)
  void EndFrame(bool whole);
  // The pixel format of what they are drawn on (an SDL_PixelFormatEnum): opaque pictures are
  // kept in it, so that drawing one is a plain copy. Others are kept as ARGB8888, which SDL
  // blends fastest.
  void SetTargetFormat(uint32_t format) { targetFormat_ = format; }
  // Pixels held in rasters now.
  long heldPixels() const;
  // Lets go of what the last drawing did not use: after a whole drawing, what is not on show.
  void DropIdle();

  // The file a picture name stands for (SVG first, then PNG), empty when the name is unsafe or
  // nothing is there.
  static std::string FileFor(const std::string& assetRoot, const std::string& name, bool* svg);
  // Raster width for drawing w pixels wide: the next step up, at most 4096.
  static int Bucket(float w);
  // The SVG text made to draw w x h pixels filling its whole box; nothing when its root has no
  // viewBox (it could not be stretched).
  static std::optional<std::string> SizedSvg(const std::string& svg, int w, int h);

 private:
  struct Source;
  Source* SourceFor(const std::string& name);
  // A raster of the picture: key (w, h) exact, (w, 0) w wide at its own aspect.
  SDL_Surface* Pixels(const Source& s, std::pair<int, int> key) const;
  SDL_Renderer* renderer_;
  std::string assetRoot_;
  Log* log_;
  long frame_ = 0;  // whole drawings
  long tick_ = 0;   // drawings
  long held_ = 0;   // pixels in rasters, as of the last look over them and since
  uint32_t targetFormat_;
  std::map<std::string, std::unique_ptr<Source>> sources_;
};

}  // namespace brontix
