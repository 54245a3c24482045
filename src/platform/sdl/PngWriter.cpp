#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        std::fprintf(stderr, "corvan: cannot write %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "corvan: cannot write %s (%s)\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}
