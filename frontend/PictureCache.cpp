/*
 * Finds pictures by name and hands out textures of them, made on first use and kept by raster size
 * and tint. Get asks SourceFor for the loaded file, chooses a raster key, and rasterises only when
 * that size and tint are not held yet. The caller ends each drawing with EndFrame, which moves the
 * counters that tell how long a raster has been idle and frees old ones. A Picture pointer from
 * Get therefore holds only until EndFrame or DropIdle lets its raster go.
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

// Counted in whole drawings, the only ones that advance frame_.
constexpr long kKeepFrames = 300;
constexpr long kMostPixels = 4'000'000;  // about 16 MB: a screen's pictures and a few more
constexpr size_t kMostTints = 8;  // per raster

// A dot is refused along with other punctuation, so names come without an extension; FileFor adds
// it.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '/' || c == '_' || c == '-';
  });
}

// False for a layout it cannot scan directly only costs speed: opaque pixels look the same when
// blended.
bool Opaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const Uint32 a = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    // The pitch is in bytes and may be more than w * 4, so each row is found from it.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & a) != a) return false;
  }
  return true;
}

// A width or height of 0 follows from the other by the SVG's own aspect; both 0 give its natural
// size. The caller frees the surface.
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
    // Comments are tested before the general "<!" case, because a comment may hold a '>' that does
    // not end it.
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

// What is known of one picture name. A failed load is kept too, with missing set, so the disk is
// not tried again at every drawing.
struct PictureCache::Source {
  bool svg = false;
  bool missing = false;
  bool stretches = false;  // the SVG can be told to fill any box
  std::string text;        // the SVG, rasterised again at each new size
  float aspect = 1;
  // One raster size, as textures by tint (white: untinted, for colour modulation). Its pixels
  // are not kept: a tint asked for later rasterises it again, which is rare, where keeping
  // them would double what every picture holds.
  struct Raster {
    int w = 0, h = 0;
    bool opaque = false;
    std::map<uint32_t, Picture> byTint;
    // lastUsed is in whole drawings and decides ageing; lastTick counts every drawing and tells
    // what the current one used.
    long lastUsed = 0;
    long lastTick = 0;
    // Each tint is a texture of its own: 100 x 50 in 3 tints counts as 15000.
    long Pixels() const { return static_cast<long>(w) * h * static_cast<long>(byTint.size()); }
    // Raster has no destructor that does this, so call Free before erasing one, or its textures
    // leak. held_ is left to the caller.
    void Free() {
      for (auto& [c, p] : byTint) SDL_DestroyTexture(p.texture);
      byTint.clear();
    }
  };
  std::map<std::pair<int, int>, Raster> rasters;  // exact (w, h); stepped (w, 0); PNG (0, 0)
  // SDL_DestroyRenderer frees the renderer's textures itself, so the cache must go before its
  // renderer.
  ~Source() {
    for (auto& [k, r] : rasters) r.Free();
  }
};

PictureCache::PictureCache(SDL_Renderer* renderer, std::string assetRoot, Log* log)
    : renderer_(renderer), assetRoot_(std::move(assetRoot)), log_(log), targetFormat_(SDL_PIXELFORMAT_ARGB8888) {}

// Defined here because unique_ptr needs the complete Source to delete it.
PictureCache::~PictureCache() = default;

std::string PictureCache::FileFor(const std::string& root, const std::string& name, bool* svg) {
  if (!SafeName(name)) return "";
  std::error_code ec;
  // Flags come from the system folder, not the asset root, and in lower case: "flags/DE" reads
  // de.svg.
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
  // Written as a negation so that NaN also gives 1.
  if (!(w > 1)) return 1;
  // Rounds up to a power of 1.125: widths 99 to 111 all give 1.125^40, about 111.2, and so 112. A
  // picture pulsing within that range keeps one raster.
  double step = std::ceil(std::log(w) / std::log(1.125));
  // The small subtraction keeps a rounding error just above a whole number from adding a pixel.
  return std::clamp(static_cast<int>(std::ceil(std::pow(1.125, step) - 1e-6)), 1, 4096);
}

std::optional<std::string> PictureCache::SizedSvg(const std::string& svg, int w, int h) {
  size_t open = FirstElement(svg);
  // The character after "<svg" must end the name, so that a longer element name is not taken for
  // the root.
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
    // Reached only between attributes, so a '/' or '>' inside a quoted value does not end the tag.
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
    // These three are written anew below, and an attribute given twice would be invalid XML.
    if (name != "width" && name != "height" && name != "preserveAspectRatio")
      kept += " " + svg.substr(p, close + 1 - p);
    p = close + 1;
  }
  // Without a viewBox, a new width and height would change the box but not scale the drawing.
  if (!viewBox) return std::nullopt;
  // With viewBox="0 0 10 5" and a size of 40 x 40, the drawing is stretched 4 times across and 8
  // times down. The rest of the text starts at the '>' or '/' where the loop stopped.
  return svg.substr(0, open) + "<svg" + kept + " width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" preserveAspectRatio=\"none\"" + svg.substr(p);
}

// Loads a picture at its first request and returns the same Source afterwards, so a failure is
// logged once and a file added later is not noticed.
PictureCache::Source* PictureCache::SourceFor(const std::string& name) {
  auto it = sources_.find(name);
  if (it != sources_.end()) return it->second.get();
  auto s = std::make_unique<Source>();
  bool svg = false;
  std::string file = FileFor(assetRoot_, name, &svg);
  s->svg = svg;
  if (file.empty()) {
    s->missing = true;
    if (log_) log_->Write("Picture not found: " + name + " (asset folder " + assetRoot_ + ")");
  } else if (svg) {
    std::ifstream in(file, std::ios::binary);
    s->text.assign(std::istreambuf_iterator<char>(in), {});
    // The size does not matter here: this only learns whether the root can be rewritten, which
    // Pixels later relies on.
    s->stretches = SizedSvg(s->text, 1, 1).has_value();
    // A small raster tells the natural aspect (the rasteriser keeps it).
    SDL_Surface* probe = Rasterise(s->text, 64, 0);
    if (probe && probe->h > 0) {
      // A 4x3 flag comes out 64 x 48, giving 1.33. The height is in whole pixels, so very wide
      // pictures get a rougher value.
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
      // A PNG has this one raster and this one tint; Get takes the first of each without looking
      // up a key.
      Source::Raster& r = s->rasters[{0, 0}];
      r.w = png->w;
      r.h = png->h;
      r.opaque = opaque;
      r.byTint[0xFFFFFF] = {t, png->w, png->h, opaque};
      r.lastUsed = frame_;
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

// A key with a height needs a Source whose stretches is set, since the result of SizedSvg is used
// unchecked. The caller frees the surface.
SDL_Surface* PictureCache::Pixels(const Source& s, std::pair<int, int> key) const {
  SDL_Surface* raster = key.second ? Rasterise(*SizedSvg(s.text, key.first, key.second), 0, 0)
                                   : Rasterise(s.text, key.first, 0);
  if (!raster) return nullptr;
  // In a format SDL copies or blends without converting every pixel each time.
  const uint32_t format = Opaque(raster) ? targetFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* surf = SDL_ConvertSurfaceFormat(raster, format, 0);
  SDL_FreeSurface(raster);
  return surf;
}

const PictureCache::Picture* PictureCache::Get(const std::string& name, int w, int h, bool exact, uint32_t tint) {
  Source* s = SourceFor(name);
  if (s->missing || w <= 0 || h <= 0) return nullptr;
  if (!s->svg) {
    // A PNG comes at its own size and untinted whatever was asked, so scaling and colour are left
    // to the drawing.
    auto& r = s->rasters.begin()->second;
    r.lastUsed = frame_;
    r.lastTick = tick_;
    return &r.byTint.begin()->second;
  }
  w = std::min(w, 4096);
  h = std::min(h, 4096);
  // Stepped rasters are wide enough to cover the box whichever way it is stretched.
  const bool sized = exact && s->stretches;
  // A picture of aspect 2 in a 100 x 80 box needs 160 pixels of width to be 80 high, and Bucket
  // makes that 179. An exact request for an SVG that cannot stretch also ends up here.
  std::pair<int, int> key = sized ? std::pair{w, h} : std::pair{Bucket(std::max<float>(w, h * s->aspect)), 0};
  // This adds an empty raster when the key is new, which is why the failures below erase it again.
  Source::Raster& r = s->rasters[key];
  r.lastUsed = frame_;
  r.lastTick = tick_;
  if (auto it = r.byTint.find(tint); it != r.byTint.end()) return &it->second;
  // A tint that keeps changing is drawn by colour modulation of the white one.
  const bool white = tint == 0xFFFFFF || r.byTint.size() > kMostTints;
  if (white) {
    if (auto it = r.byTint.find(0xFFFFFF); it != r.byTint.end()) return &it->second;
  }
  SDL_Surface* surf = Pixels(*s, key);
  if (!surf) {
    if (r.byTint.empty()) s->rasters.erase(key);
    return nullptr;
  }
  r.w = surf->w;
  r.h = surf->h;
  r.opaque = Opaque(surf);
  SDL_Texture* t = white ? SDL_CreateTextureFromSurface(renderer_, surf)
                         : TintedTexture(renderer_, surf, tint, !r.opaque);
  SDL_FreeSurface(surf);
  if (!t) {
    if (r.byTint.empty()) s->rasters.erase(key);
    return nullptr;
  }
  // Opaque pictures are copied, not blended: most of the screen is one (the backdrop).
  if (white) SDL_SetTextureBlendMode(t, r.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Adds just the new texture, in the same measure as Raster::Pixels.
  held_ += static_cast<long>(r.w) * r.h;
  // Map nodes do not move, so this pointer stays good while other tints and sizes are added.
  return &r.byTint.emplace(white ? 0xFFFFFFu : tint, Picture{t, r.w, r.h, r.opaque, !white}).first->second;
}

void PictureCache::EndFrame(bool whole) {
  // Most drawings are a few regions: the rasters are looked over only when whole, or when
  // they hold too much.
  if (whole || held_ > kMostPixels) {
    long held = 0;
    std::vector<std::pair<long, std::pair<Source*, std::pair<int, int>>>> idle;  // by last drawing
    for (auto& [name, s] : sources_) {
      for (auto it = s->rasters.begin(); it != s->rasters.end();) {
        // PNGs are exempt: their file is read only once, so a freed one could not be made again.
        if (s->svg && whole && frame_ - it->second.lastUsed > kKeepFrames) {
          it->second.Free();
          it = s->rasters.erase(it);
          continue;
        }
        held += it->second.Pixels();
        // What this drawing used is not offered for release, so the total can stay above the limit
        // when one screen needs that much.
        if (s->svg && it->second.lastTick != tick_) idle.push_back({it->second.lastTick, {s.get(), it->first}});
        ++it;
      }
    }
    TrimToBudget(held, kMostPixels, idle, [](std::pair<Source*, std::pair<int, int>>& where) {
      auto it = where.first->rasters.find(where.second);
      // Read before Free, which empties byTint and would make the count 0.
      long freed = it->second.Pixels();
      it->second.Free();
      where.first->rasters.erase(it);
      return freed;
    });
    // Counted afresh from what is left, as both the ageing and the trimming above may have freed
    // rasters.
    held_ = 0;
    for (auto& [name, s] : sources_)
      for (auto& [k, r] : s->rasters) held_ += r.Pixels();
  }
  // Moved last, so that during the look above lastTick == tick_ still means drawn just now.
  ++tick_;
  if (whole) ++frame_;
}

long PictureCache::heldPixels() const { return held_; }

void PictureCache::DropIdle() {
  for (auto& [name, s] : sources_) {
    if (!s->svg) continue;
    for (auto it = s->rasters.begin(); it != s->rasters.end();) {
      // EndFrame has already moved tick_ on: if the last drawing was 7, tick_ is 8, so rasters of
      // 7 and any fetched since stay, and those of 6 or earlier go.
      if (it->second.lastTick >= tick_ - 1) {
        ++it;
        continue;
      }
      held_ -= it->second.Pixels();
      it->second.Free();
      it = s->rasters.erase(it);
    }
  }
}


}  // namespace brontix
