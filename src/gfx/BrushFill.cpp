/*
 * Paints a solid rectangle onto a slot's surface by turning the half-open Rect into SDL's
 * corner-plus-size form.
 */
#include "gfx/BrushFill.h"

#include <SDL.h>

#include "gfx/Display.h"

bool FillSlotRect(CDisplay& display, int slot, const Rect& rect, ColorRef colour)
{
    SDL_Surface* surface = display.Slot(slot);
    if (!surface)
        return false;
    // An empty or inverted rect draws nothing but still counts as success.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return true;
    SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    SDL_FillRect(surface, &r, PixelOf(colour));  // SDL clips to the surface
    return true;
}
