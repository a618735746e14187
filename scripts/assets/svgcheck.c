/* Renders SVG/PNG layers through SDL2_image (nanosvg), the same loader the game uses,
   so a picture that looks right here looks right in the game.
   usage: svgcheck OUT.png W H LAYER...   LAYER = file@x,y,w,h[#RRGGBB]  (tint multiplies) */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <string.h>
#include <stdlib.h>

/* Composes one picture: main fills a grey canvas, then draws the layers over it in argument order,
   so a later layer covers an earlier one. Each layer goes through load, which takes the SVG route
   for the exact ending ".svg" and leaves other formats to SDL_image. A layer that fails to load is
   reported and skipped; the picture is still saved, but the exit code is 1. */
static SDL_Surface *load(const char *path, int w, int h) {
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    if (!rw) return NULL;
    const char *ext = strrchr(path, '.');
    if (ext && strcmp(ext, ".svg") == 0) return IMG_LoadSizedSVG_RW(rw, w, h);
    return IMG_Load_RW(rw, 1);
}

int main(int argc, char **argv) {
    if (argc < 5) { fprintf(stderr, "usage: %s OUT.png W H LAYER...\n", argv[0]); return 2; }
    int W = atoi(argv[2]), H = atoi(argv[3]);
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(out, NULL, SDL_MapRGBA(out->format, 90, 90, 100, 255));
    int bad = 0;
    for (int i = 4; i < argc; ++i) {
        char file[1024]; int x = 0, y = 0, w = W, h = H; unsigned tint = 0xFFFFFF;
        char *spec = argv[i], *at = strchr(spec, '@');
        size_t n = strcspn(spec, "@#");
        /* A longer path is cut to 1023 bytes, which leaves room for the ending zero. */
        if (n >= sizeof file) n = sizeof file - 1;
        memcpy(file, spec, n); file[n] = 0;
        /* sscanf stops at the first number it cannot read and the rest keep their defaults:
           "a.png@10,20" is drawn at 10,20 in the canvas's size. */
        if (at) sscanf(at + 1, "%d,%d,%d,%d", &x, &y, &w, &h);
        char *hash = strchr(spec, '#');
        if (hash) tint = (unsigned)strtoul(hash + 1, NULL, 16);
        SDL_Surface *s = load(file, w, h);
        if (!s) { fprintf(stderr, "FAIL %s: %s\n", file, IMG_GetError()); bad = 1; continue; }
        /* FF8000 splits into 255, 128 and 0: red stays, green is about halved, blue goes. */
        SDL_SetSurfaceColorMod(s, (tint >> 16) & 255, (tint >> 8) & 255, tint & 255);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {x, y, w, h};
        SDL_BlitScaled(s, NULL, out, &dst);
        SDL_FreeSurface(s);
    }
    if (IMG_SavePNG(out, argv[1]) != 0) { fprintf(stderr, "save: %s\n", IMG_GetError()); return 1; }
    return bad;
}
