#pragma once
#include <SDL_surface.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Display.h"
#include "support/BitmapFile.h"

// The colour of a pixel as 0xRRGGBB (the unused top byte of XRGB8888 masked off).
inline uint32_t PixelAt(const SDL_Surface* surface, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

inline void PutPixel(SDL_Surface* surface, int x, int y, uint32_t rgb)
{
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    reinterpret_cast<uint32_t*>(row)[x] = rgb;
}

