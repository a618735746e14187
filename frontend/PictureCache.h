#pragma once
// Pictures by asset name as textures of one renderer. SVG is rasterised at the size it is
// drawn (rounded up to steps of about 12%, so that a pulsing picture does not rasterise every
// frame) and stays sharp at any window size; PNG is loaded once. "flags/xx" comes from the
// system's 4x3 country flags. Pictures unused for a while are let go.
#include <map>
#include <memory>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace brontix {

class Log;

class PictureCache {
 public:
  static constexpr const char* kFlagFolder = "/usr/share/iso-flags-svg/country-4x3";

  struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  PictureCache(SDL_Renderer* renderer, std::string assetRoot, Log* log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture ready to draw at about w x h pixels (covering them), or null when there is none.
  const Picture* Get(const std::string& name, float w, float h);
  // Natural width over height, 1 when unknown.
  float Aspect(const std::string& name);
  // Lets go of pictures not drawn in the last few hundred frames.
  void EndFrame();

  // The file a picture name stands for (SVG first, then PNG), empty when the name is unsafe or
  // nothing is there.
  static std::string FileFor(const std::string& assetRoot, const std::string& name, bool* svg);
  // Raster width for drawing w pixels wide: the next step up, at most 4096.
  static int Bucket(float w);

 private:
  struct Source;
  Source* SourceFor(const std::string& name);
  SDL_Renderer* renderer_;
  std::string assetRoot_;
  Log* log_;
  long frame_ = 0;
  std::map<std::string, std::unique_ptr<Source>> sources_;
};

}  // namespace brontix
