/*
 * Loads pictures by name, keeps them as textures and limits how much they hold. SourceFor finds
 * and reads a file once per name; Get then picks, or makes, the raster for the asked size and the
 * copy for the asked tint. Every use stamps the raster with two counters, and EndFrame, to be
 * called after each drawing, compares the stamps to decide what may go, then advances the
 * counters. Rasters own their textures and surfaces, so a pointer from Get must not be kept past
 * EndFrame.
 */
#include "frontend/PictureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontend/TintedCopy.h"
#include "frontend/TrimToBudget.h"
#include "platform/Log.h"

namespace brontix {

namespace {

constexpr long kKeepFrames = 300;
constexpr long kMostPixels = 8'000'000;  // textures and kept pixels, about 32 MB
constexpr size_t kMostTints = 8;  // per raster

// Dots are not among the allowed characters, so a name carries no extension; FileFor adds it.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '_' || c == '-';
  });
}

bool Opaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  // Answering false for a layout this loop cannot read costs only speed: the picture is blended
  // instead of copied.
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const Uint32 a = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & a) != a) return false;
  }
  return true;
}

SDL_Surface* Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return s;
}

// Skips the prolog (declaration, comments, doctype) up to the first element.
size_t FirstElement(const std::string& t) {
  size_t p = 0;
  while ((p = t.find('<', p)) != std::string::npos) {
    // Comments are tested before other "<!" parts because they may contain '>', which would end
    // the skip too early.
    if (t.compare(p, 4, "<!--") == 0) {
      p = t.find("-->", p);
      if (p == std::string::npos) return p;
      p += 3;
    } else if (t.compare(p, 2, "<?") == 0 || t.compare(p, 2, "<!") == 0) {
      p = t.find('>', p);
      if (p == std::string::npos) return p;
      ++p;
    } else {
      return p;
    }
  }
  return p;
}

}  // namespace

struct PictureCache::Source {
  bool svg = false;
  bool missing = false;
  bool stretches = false;  // the SVG can be told to fill any box
  std::string text;        // the SVG, rasterised again at each new size
  float aspect = 1;
  struct Raster {
    Picture picture;
    long lastUsed = 0;
    // Null for a PNG, which therefore never gets tinted copies.
    SDL_Surface* pixels = nullptr;        // kept for tinted copies
    std::map<uint32_t, Picture> tinted;  // by tint
    // Stamped with tick_, which counts every drawing, while lastUsed takes frame_, which counts
    // whole drawings only.
    long lastTick = 0;
    // Counts the texture, the kept surface and each tinted copy at full size: 100 x 50 with a
    // surface and 3 tints is 5000 * 5 = 25000.
    long Pixels() const { return static_cast<long>(picture.w) * picture.h * (1 + (pixels ? 1 : 0) + static_cast<long>(tinted.size())); }
    // Leaves the pointers as they were, so the raster must be erased right after, or ~Source would
    // free it twice.
    void Free() {
      SDL_DestroyTexture(picture.texture);
      for (auto& [c, p] : tinted) SDL_DestroyTexture(p.texture);
      if (pixels) SDL_FreeSurface(pixels);
    }
  };
  std::map<std::pair<int, int>, Raster> rasters;  // exact (w, h); stepped (w, 0); PNG (0, 0)
  ~Source() {
    for (auto& [k, r] : rasters) r.Free();
  }
};

PictureCache::PictureCache(SDL_Renderer* renderer, std::string assetRoot, Log* log)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)), log_(log), targetFormat_(SDL_PIXELFORMAT_ARGB8888) {}

// Defined here, where Source is complete, as unique_ptr needs for deleting it. The renderer must
// still exist, since the textures are destroyed with it.
PictureCache::~PictureCache() = default;

std::string PictureCache::FileFor(const std::string& root, const std::string& name, bool* svg) {
  if (!SafeName(name)) return "";
  std::error_code ec;
  if (name.rfind("flags/", 0) == 0) {
    // The flag files have lower-case names, so "flags/US" looks for us.svg.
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
  // Written as a negation so that NaN also ends here and not in the logarithm.
  if (!(w > 1)) return 1;
  // Steps are powers of 1.125. For w = 100 the logarithm gives 39.1, so step 40, and 1.125^40 =
  // 111.2 rounds up to 112. Every width from about 99 to 111 shares that raster.
  double step = std::ceil(std::log(w) / std::log(1.125));
  return std::clamp(static_cast<int>(std::ceil(std::pow(1.125, step) - 1e-6)), 1, 4096);
}

std::optional<std::string> PictureCache::SizedSvg(const std::string& svg, int w, int h) {
  size_t open = FirstElement(svg);
  // The character after "<svg" is checked so that an element whose name merely begins that way is
  // not taken for the root.
  if (open == std::string::npos || svg.compare(open, 4, "<svg") != 0 || open + 4 >= svg.size() ||
      !(std::isspace(static_cast<unsigned char>(svg[open + 4])) || svg[open + 4] == '>' || svg[open + 4] == '/'))
    return std::nullopt;
  // The root's attributes, read one by one so that quoted values may hold anything.
  std::string kept;
  bool viewBox = false;
  size_t p = open + 4;
  for (;;) {
    while (p < svg.size() && std::isspace(static_cast<unsigned char>(svg[p]))) ++p;
    if (p >= svg.size()) return std::nullopt;
    if (svg[p] == '>' || svg[p] == '/') break;
    size_t eq = svg.find('=', p);
    if (eq == std::string::npos) return std::nullopt;
    std::string name = svg.substr(p, eq - p);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    size_t q = eq + 1;
    while (q < svg.size() && std::isspace(static_cast<unsigned char>(svg[q]))) ++q;
    if (q >= svg.size() || (svg[q] != '"' && svg[q] != '\'')) return std::nullopt;
    size_t close = svg.find(svg[q], q + 1);
    if (close == std::string::npos) return std::nullopt;
    if (name == "viewBox") viewBox = true;
    // The three dropped attributes are written anew below, and XML forbids an attribute twice. At
    // 40 x 40, a root with width="10" viewBox="0 0 10 5" becomes viewBox="0 0 10 5" width="40"
    // height="40" preserveAspectRatio="none".
    if (name != "width" && name != "height" && name != "preserveAspectRatio")
      kept += " " + svg.substr(p, close + 1 - p);
    p = close + 1;
  }
  if (!viewBox) return std::nullopt;
  return svg.substr(0, open) + "<svg" + kept + " width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" preserveAspectRatio=\"none\"" + svg.substr(p);
}

PictureCache::Source* PictureCache::SourceFor(const std::string& name) {
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second.get();
  auto s = std::make_unique<Source>();
  bool svg = false;
  std::string file = FileFor(assetRoot_, name, &svg);
  s->svg = svg;
  if (file.empty()) {
    // A missing picture is remembered like any other, so the search and the log line happen once
    // per name.
    s->missing = true;
    if (log_) log_->Write("Picture not found: " + name + " (asset folder " + assetRoot_ + ")");
  } else if (svg) {
    std::ifstream in(file, std::ios::binary);
    s->text.assign(std::istreambuf_iterator<char>(in), {});
    // Get relies on this trial: whether SizedSvg succeeds depends on the text, not on the size, so
    // it may use the result unchecked later.
    s->stretches = SizedSvg(s->text, 1, 1).has_value();
    // A small raster tells the natural aspect (the rasteriser keeps it).
    SDL_Surface* probe = Rasterise(s->text, 64, 0);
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
      bool opaque = Opaque(png);
      SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      // A PNG has this one raster, whatever size is asked for.
      s->rasters[{0, 0}] = {{t, png->w, png->h, opaque}, frame_, nullptr, {}};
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

const PictureCache::Picture* PictureCache::Get(const std::string& name, int w, int h, bool exact, uint32_t tint) {
  Source* s = SourceFor(name);
  // The missing test must come first: a PNG that failed to load has no raster for begin() to find.
  if (s->missing || w <= 0 || h <= 0) return nullptr;
  if (!s->svg) {
    auto& r = s->rasters.begin()->second;
    r.lastUsed = frame_;
    r.lastTick = tick_;
    return &r.picture;
  }
  w = std::min(w, 4096);
  h = std::min(h, 4096);
  // Stepped rasters are wide enough to cover the box whichever way it is stretched.
  const bool sized = exact && s->stretches;
  // For a 100 x 100 box and aspect 2, the width must be max(100, 200) = 200 to reach the full
  // height; Bucket makes it 201. Height 0 in the key marks a stepped raster and cannot clash with
  // an exact one.
  std::pair<int, int> key = sized ? std::pair{w, h} : std::pair{Bucket(std::max<float>(w, h * s->aspect)), 0};
  auto it = s->rasters.find(key);
  if (it == s->rasters.end()) {
    SDL_Surface* raster = sized ? Rasterise(*SizedSvg(s->text, w, h), 0, 0) : Rasterise(s->text, key.first, 0);
    bool opaque = raster && Opaque(raster);
    // In a format SDL copies or blends without converting every pixel each time.
    const uint32_t format = opaque ? targetFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* surf = raster ? SDL_ConvertSurfaceFormat(raster, format, 0) : nullptr;
    if (raster) SDL_FreeSurface(raster);
    SDL_Texture* t = surf ? SDL_CreateTextureFromSurface(renderer_, surf) : nullptr;
    if (!t) {
      if (surf) SDL_FreeSurface(surf);
      // Nothing is stored on failure, so the next Get tries again.
      return nullptr;
    }
    // Opaque pictures are copied, not blended: most of the screen is one (the backdrop).
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The raster now owns surf and frees it in Free. Map entries do not move, so pointers given
    // out earlier stay good when others are added.
    it = s->rasters.emplace(key, Source::Raster{{t, surf->w, surf->h, opaque}, frame_, surf, {}}).first;
  }
  Source::Raster& r = it->second;
  r.lastUsed = frame_;
  r.lastTick = tick_;
  if (tint == 0xFFFFFF) return &r.picture;
  auto tinted = r.tinted.find(tint);
  if (tinted != r.tinted.end()) return &tinted->second;
  // The picture comes back with tinted false, which tells the caller that the tint is still to be
  // applied. Tints already held stay until their raster goes.
  if (r.tinted.size() >= kMostTints || !r.pixels) return &r.picture;  // a tint that keeps changing
  SDL_Texture* t = TintedTexture(renderer_, r.pixels, tint, !r.picture.opaque);
  if (!t) return &r.picture;
  Picture p = r.picture;
  p.texture = t;
  p.tinted = true;
  return &r.tinted.emplace(tint, p).first->second;
}

void PictureCache::EndFrame(bool whole) {
  long held = 0;
  std::vector<std::pair<long, std::pair<Source*, std::pair<int, int>>>> idle;  // by last drawing
  for (auto& [name, s] : sources_) {
    for (auto it = s->rasters.begin(); it != s->rasters.end();) {
      // PNG rasters never age, because Get takes theirs without looking whether it exists. An SVG
      // raster last used at whole drawing 100 stays through 400 and goes at 401.
      if (s->svg && whole && frame_ - it->second.lastUsed > kKeepFrames) {
        it->second.Free();
        it = s->rasters.erase(it);
        continue;
      }
      held += it->second.Pixels();
      // Rasters used in this drawing count towards the total but are not offered for removal.
      if (s->svg && it->second.lastTick != tick_) idle.push_back({it->second.lastTick, {s.get(), it->first}});
      ++it;
    }
  }
  TrimToBudget(held, kMostPixels, idle, [](std::pair<Source*, std::pair<int, int>>& where) {
    auto it = where.first->rasters.find(where.second);
    // Measured before the erase, after which the raster no longer exists.
    long freed = it->second.Pixels();
    it->second.Free();
    where.first->rasters.erase(it);
    return freed;
  });
  // Advanced last, since the tests above compare the stamps with the drawing that is just ending.
  ++tick_;
  if (whole) ++frame_;
}

}  // namespace brontix
