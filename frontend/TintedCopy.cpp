/*
 * Multiplies a surface by a colour in memory and uploads the result as a texture; the source stays
 * unchanged, so it can be tinted again in another colour.
 */
#include "frontend/TintedCopy.h"

#include <SDL2/SDL.h>

namespace brontix {

SDL_Surface* TintedCopy(SDL_Surface* src, uint32_t tint) {
  const SDL_PixelFormat* f = src->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0xFF0000 || f->Gmask != 0xFF00 || f->Bmask != 0xFF) return nullptr;
  SDL_Surface* out = SDL_ConvertSurface(src, src->format, 0);
  if (!out) return nullptr;
  const uint32_t tr = tint >> 16 & 255, tg = tint >> 8 & 255, tb = tint & 255;
  for (int y = 0; y < out->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < out->w; ++x) {
      uint32_t c = row[x];
      // Alpha is kept. Each channel is scaled and rounded down: 200 with a tint of 128 gives 25600
      // / 255 = 100. It cannot exceed 255, so nothing spills into the next channel.
      row[x] = (c & 0xFF000000u) | ((c >> 16 & 255) * tr / 255) << 16 | ((c >> 8 & 255) * tg / 255) << 8 |
               ((c & 255) * tb / 255);
    }
  }
  return out;
}

SDL_Texture* TintedTexture(SDL_Renderer* renderer, SDL_Surface* src, uint32_t rgb, bool blend) {
  SDL_Surface* copy = TintedCopy(src, rgb);
  SDL_Texture* t = copy ? SDL_CreateTextureFromSurface(renderer, copy) : nullptr;
  if (copy) SDL_FreeSurface(copy);
  if (t) SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return t;
}

}  // namespace brontix
