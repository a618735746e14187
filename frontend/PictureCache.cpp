#include "frontend/PictureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"

namespace brontix {

namespace {

constexpr long kKeepFrames = 300;

bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '_' || c == '-';
  });
}

}  // namespace

struct PictureCache::Source {
  bool svg = false;
  bool missing = false;
  std::vector<char> bytes;  // the SVG text, rasterised again at each new size
  float aspect = 1;
  struct Raster {
    Picture picture;
    long lastUsed = 0;
  };
  std::map<int, Raster> rasters;  // by raster width (PNG: one, under 0)
  ~Source() {
    for (auto& [w, r] : rasters) SDL_DestroyTexture(r.picture.texture);
  }
};

PictureCache::PictureCache(SDL_Renderer* renderer, std::string assetRoot, Log* log)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)), log_(log) {}

PictureCache::~PictureCache() = default;

std::string PictureCache::FileFor(const std::string& root, const std::string& name, bool* svg) {
  if (!SafeName(name)) return "";
  std::error_code ec;
  if (name.rfind("flags/", 0) == 0) {
    std::string code = name.substr(6);
    std::transform(code.begin(), code.end(), code.begin(), ::tolower);
    std::string f = std::string(kFlagFolder) + "/" + code + ".svg";
    *svg = true;
    return std::filesystem::exists(f, ec) ? f : "";
  }
  std::string base = (root.empty() ? std::string(".") : root) + "/" + name;
  if (std::filesystem::exists(base + ".svg", ec)) {
    *svg = true;
    return base + ".svg";
  }
  if (std::filesystem::exists(base + ".png", ec)) {
    *svg = false;
    return base + ".png";
  }
  return "";
}

int PictureCache::Bucket(float w) {
  if (!(w > 1)) return 1;
  double step = std::ceil(std::log(w) / std::log(1.125));
  return std::clamp(static_cast<int>(std::ceil(std::pow(1.125, step) - 1e-6)), 1, 4096);
}

PictureCache::Source* PictureCache::SourceFor(const std::string& name) {
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second.get();
  auto s = std::make_unique<Source>();
  bool svg = false;
  std::string file = FileFor(assetRoot_, name, &svg);
  s->svg = svg;
  if (file.empty()) {
    s->missing = true;
    if (log_) log_->Write("Picture not found: " + name);
  } else if (svg) {
    std::ifstream in(file, std::ios::binary);
    s->bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A small raster tells the natural aspect (the rasteriser keeps it).
    SDL_RWops* rw = SDL_RWFromConstMem(s->bytes.data(), static_cast<int>(s->bytes.size()));
    SDL_Surface* probe = rw ? IMG_LoadSizedSVG_RW(rw, 64, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (probe && probe->h > 0) {
      s->aspect = static_cast<float>(probe->w) / probe->h;
    } else {
      s->missing = true;
      if (log_) log_->Write("Picture does not read: " + file);
    }
    if (probe) SDL_FreeSurface(probe);
  } else {
    SDL_Surface* png = IMG_Load(file.c_str());
    SDL_Texture* t = png ? SDL_CreateTextureFromSurface(renderer_, png) : nullptr;
    if (t) {
      s->aspect = static_cast<float>(png->w) / std::max(1, png->h);
      s->rasters[0] = {{t, png->w, png->h}, frame_};
    } else {
      s->missing = true;
      if (log_) log_->Write("Picture does not read: " + file);
    }
    if (png) SDL_FreeSurface(png);
  }
  return sources_.emplace(name, std::move(s)).first->second.get();
}

float PictureCache::Aspect(const std::string& name) {
  Source* s = SourceFor(name);
  return s->missing ? 1 : s->aspect;
}

const PictureCache::Picture* PictureCache::Get(const std::string& name, float w, float h) {
  Source* s = SourceFor(name);
  if (s->missing) return nullptr;
  if (!s->svg) {
    auto& r = s->rasters.begin()->second;
    r.lastUsed = frame_;
    return &r.picture;
  }
  // Wide enough to cover the drawn rectangle whichever way it is stretched.
  int width = Bucket(std::max(w, h * s->aspect));
  auto it = s->rasters.find(width);
  if (it == s->rasters.end()) {
    SDL_RWops* rw = SDL_RWFromConstMem(s->bytes.data(), static_cast<int>(s->bytes.size()));
    SDL_Surface* surf = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* t = surf ? SDL_CreateTextureFromSurface(renderer_, surf) : nullptr;
    if (!t) {
      if (surf) SDL_FreeSurface(surf);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    it = s->rasters.emplace(width, Source::Raster{{t, surf->w, surf->h}, frame_}).first;
    SDL_FreeSurface(surf);
  }
  it->second.lastUsed = frame_;
  return &it->second.picture;
}

void PictureCache::EndFrame() {
  ++frame_;
  for (auto& [name, s] : sources_) {
    for (auto it = s->rasters.begin(); it != s->rasters.end();) {
      if (s->svg && frame_ - it->second.lastUsed > kKeepFrames) {
        SDL_DestroyTexture(it->second.picture.texture);
        it = s->rasters.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace brontix
