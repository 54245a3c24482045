/*
 * Clips a rectangle to the back buffer and XORs the low 24 bits of each pixel inside it, leaving
 * the top byte alone.
 */
#include "gfx/InvertRect.h"

#include <SDL.h>

#include <algorithm>

#include "gfx/Display.h"

void InvertRectOnBack(CDisplay& display, const Rect& rect)
{
    SDL_Surface* back = display.BackBuffer();
    if (!back)
        return;
    const int left = std::max(0, rect.left);
    const int top = std::max(0, rect.top);
    const int right = std::min(back->w, rect.right);
    const int bottom = std::min(back->h, rect.bottom);
    // A rectangle left empty by clipping returns before the surface is locked.
    if (left >= right || top >= bottom)
        return;
    SDL_LockSurface(back);
    for (int py = top; py < bottom; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + py * back->pitch);
        for (int px = left; px < right; ++px)
            row[px] ^= 0x00FFFFFF;
    }
    SDL_UnlockSurface(back);
}
