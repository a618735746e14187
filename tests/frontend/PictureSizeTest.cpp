// Pictures rasterised for exactly the pixels they cover, and the frame pacer's deadlines.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "frontend/FramePacer.h"
#include "frontend/PictureCache.h"
#include "tests/harness/Harness.h"

namespace brontix {
namespace {

TEST(SizedSvg, TheRootIsToldToFillTheBoxWhateverItSaidBefore) {
  struct Case {
    const char* svg;
    bool sized;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300"><rect width="300" height="300"/></svg>)", true},
      {R"(<?xml version="1.0"?><!-- a <svg> in a comment --><svg viewBox='0 0 10 10' preserveAspectRatio="xMidYMid"><rect width="10" height="10"/></svg>)", true},
      {R"(<svg width="10" height="10"><rect width="10" height="10"/></svg>)", false},  // nothing to stretch
      {R"(<rect width="10"/>)", false},
      {R"(<svg viewBox="0 0 10 10)", false},
  };
  for (const Case& c : cases) {
    auto out = PictureCache::SizedSvg(c.svg, 300, 50);
    ASSERT_EQ(out.has_value(), c.sized) << c.svg;
    if (!out) continue;
    EXPECT_NE(out->find(R"(width="300" height="50" preserveAspectRatio="none")"), std::string::npos) << *out;
    EXPECT_EQ(out->find("xMidYMid"), std::string::npos);
    // Rasterised as it stands, it comes out at exactly that size, filled to the edges.
    SDL_RWops* rw = SDL_RWFromConstMem(out->data(), static_cast<int>(out->size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    ASSERT_NE(s, nullptr) << *out;
    EXPECT_EQ(s->w, 300);
    EXPECT_EQ(s->h, 50);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto alpha = [&](int x, int y) {
      return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >> 24;
    };
    EXPECT_EQ(alpha(1, 1), 255u);
    EXPECT_EQ(alpha(298, 48), 255u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
  }
}

// A picture cache of a small software renderer.
struct Cache {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::unique_ptr<PictureCache> pictures = std::make_unique<PictureCache>(renderer, BRONTIX_ASSET_DIR, nullptr);
  ~Cache() {
    pictures.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
};

TEST(PictureCacheSizes, StillPicturesComeAtTheirSizeAndKnowWhetherTheyAreOpaque) {
  Cache c;
  PictureCache& cache = *c.pictures;
  {
    const PictureCache::Picture* backdrop = cache.Get("art/themes/theme0_jungle", 1280, 719, true);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->w, 1280);
    EXPECT_EQ(backdrop->h, 719);
    EXPECT_TRUE(backdrop->opaque);
    const PictureCache::Picture* key = cache.Get("art/calc/key0", 107, 61, true);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->w, 107);
    EXPECT_EQ(key->h, 61);
    EXPECT_FALSE(key->opaque);  // rounded corners
    // Being scaled, it comes from a stepped raster instead, kept for the nearby sizes.
    const PictureCache::Picture* a = cache.Get("art/calc/key0", 108, 62, false);
    const PictureCache::Picture* b = cache.Get("art/calc/key0", 110, 63, false);
    EXPECT_EQ(a, b);
    EXPECT_GE(a->w, 110);
  }
}

TEST(PictureCacheSizes, DrawingsOfOtherRegionsDoNotLetGoOfWhatIsStillOnScreen) {
  Cache c;
  PictureCache& cache = *c.pictures;
  {
    SDL_Texture* key = cache.Get("art/calc/key0", 107, 61, true, 0xFFDB80)->texture;
    cache.EndFrame(true);
    // A long while of small redraws elsewhere (a timer bar) while the key stays on screen.
    for (int i = 0; i < 2000; ++i) cache.EndFrame(false);
    const PictureCache::Picture* again = cache.Get("art/calc/key0", 107, 61, true, 0xFFDB80);
    EXPECT_EQ(again->texture, key);
    EXPECT_TRUE(again->tinted);
  }
}

TEST(FramePacer, CountsTheFramesDueAndDropsThoseTooLateToCatchUp) {
  const double f = 1.0 / 60;
  FramePacer p(f, 10.0);
  EXPECT_EQ(p.Due(10.0, 4), 1);
  EXPECT_EQ(p.Due(10.0 + f / 2, 4), 0);
  EXPECT_EQ(p.Due(10.0 + f, 4), 1);
  EXPECT_EQ(p.Due(10.0 + 3.5 * f, 4), 2);  // two behind: both stepped
  EXPECT_NEAR(p.next(), 10.0 + 4 * f, 1e-9);
  EXPECT_EQ(p.Due(12.0, 4), 4);  // a stall of two seconds: four frames, then on from now
  EXPECT_NEAR(p.next(), 12.0 + f, 1e-9);
  EXPECT_EQ(p.Due(12.0, 4), 0);
}

}  // namespace
}  // namespace brontix
