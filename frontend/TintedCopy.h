#pragma once
// A copy of a surface multiplied by a colour, channel by channel, exactly as SDL's colour
// modulation draws it, so that the copy is drawn without SDL's slow modulating path.
#include <cstdint>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace brontix {

// Null when the surface is not 32-bit with its colour in 0x00RRGGBB bits.
SDL_Surface* TintedCopy(SDL_Surface* src, uint32_t rgb);
// The tinted copy as a texture of the renderer, blended or not; null when it cannot be made.
SDL_Texture* TintedTexture(SDL_Renderer* renderer, SDL_Surface* src, uint32_t rgb, bool blend);

}  // namespace brontix
