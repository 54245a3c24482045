#include "gfx/PenRectangle.h"

#include <SDL.h>

#include "gfx/Display.h"

void DrawPenRectangleOnBack(CDisplay& display, int left, int top, int right, int bottom,
                            ColorRef colour, int penWidth)
{
    SDL_Surface* back = display.BackBuffer();
    if (!back || penWidth <= 0)
        return;
    // An odd pen spreads evenly to both sides of the path; an even one leans to the top left.
    const int before = penWidth / 2;
    const uint32_t pixel = PixelOf(colour);
    auto band = [&](int x0, int y0, int x1, int y1) {
        SDL_Rect r{x0 - before, y0 - before, x1 - x0 + penWidth, y1 - y0 + penWidth};
        SDL_FillRect(back, &r, pixel);
    };
    band(left, top, right, top);
    band(left, bottom, right, bottom);
    band(left, top, left, bottom);
    band(right, top, right, bottom);
}
