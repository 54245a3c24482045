#include "overlay/PanelLook.h"

#include <SDL_surface.h>

#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

void DrawPanelBox(SDL_Surface* frame, const CDisplay& display, const Rect& content)
{
    SDL_Surface* sheet = display.Slot(kFrameSheetSlot);
    // Without the sheet the box is plain white, as a framed list is then.
    const int t = sheet && sheet->w >= 3 ? sheet->w / 3 : kPanelTile;
    DrawFramedBox(frame, sheet, t, content.left, content.top, content.Width(), content.Height());
}

void DrawPanelText(SDL_Surface* frame, const Rect& rect, std::string_view text, ColorRef colour, int size,
                   unsigned format)
{
    DrawTextOnSurface(frame, rect, text, size, colour, true, format);
}

void DrawLayerText(SDL_Surface* frame, const Rect& rect, std::string_view utf8, ColorRef colour, int size,
                   unsigned format)
{
    DrawUtf8Text(frame, rect, utf8, size, colour, true, format);
}
