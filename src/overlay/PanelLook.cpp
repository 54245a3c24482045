#include "overlay/PanelLook.h"

#include <SDL_surface.h>

#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

namespace {

SDL_Rect SdlRect(const Rect& r)
{
    return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void BlitTile(SDL_Surface* sheet, int t, int col, int row, SDL_Surface* frame, int x, int y)
{
    SDL_Rect from{col * t, row * t, t, t};
    SDL_Rect to{x, y, t, t};
    SDL_BlitSurface(sheet, &from, frame, &to);
}

} // namespace

void FillPanelRect(SDL_Surface* frame, const Rect& rect, ColorRef colour)
{
    if (!frame)
        return;
    SDL_Rect r = SdlRect(rect);
    SDL_FillRect(frame, &r, PixelOf(colour));
}

void DrawPanelBox(SDL_Surface* frame, const CDisplay& display, const Rect& content)
{
    if (!frame)
        return;
    FillPanelRect(frame, content, 0xFFFFFF);
    SDL_Surface* sheet = display.Slot(kFrameSheetSlot);
    const int t = sheet ? sheet->w / 3 : 0;
    if (!sheet || t <= 0 || sheet->h < 3 * t) {
        const Rect outer{content.left - 3, content.top - 3, content.right + 3, content.bottom + 3};
        FillPanelRect(frame, Rect{outer.left, outer.top, outer.right, content.top}, kPanelTextColour);
        FillPanelRect(frame, Rect{outer.left, content.bottom, outer.right, outer.bottom}, kPanelTextColour);
        FillPanelRect(frame, Rect{outer.left, content.top, content.left, content.bottom}, kPanelTextColour);
        FillPanelRect(frame, Rect{content.right, content.top, outer.right, content.bottom}, kPanelTextColour);
        return;
    }
    // The edges repeat their tile along the box, as the lists' built frames do.
    for (int x = content.left; x < content.right; x += t) {
        BlitTile(sheet, t, 1, 0, frame, x, content.top - t);
        BlitTile(sheet, t, 1, 2, frame, x, content.bottom);
    }
    for (int y = content.top; y < content.bottom; y += t) {
        BlitTile(sheet, t, 0, 1, frame, content.left - t, y);
        BlitTile(sheet, t, 2, 1, frame, content.right, y);
    }
    BlitTile(sheet, t, 0, 0, frame, content.left - t, content.top - t);
    BlitTile(sheet, t, 2, 0, frame, content.right, content.top - t);
    BlitTile(sheet, t, 0, 2, frame, content.left - t, content.bottom);
    BlitTile(sheet, t, 2, 2, frame, content.right, content.bottom);
}

void DrawPanelText(SDL_Surface* frame, const Rect& rect, std::string_view text, ColorRef colour, int size,
                   unsigned format)
{
    DrawTextOnSurface(frame, rect, text, size, colour, true, format);
}
