/*
 * Base drawing for panels. Draw goes through the virtual DrawAt at the panel's own position. Every
 * text helper ends in DrawTextInRect, which draws nothing without a display.
 */
#include "gfx/MenuPanel.h"

#include "gfx/Display.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

void CMenuPanel::Reset()
{
    x = 0;
    y = 0;
    width = 0;
    height = 0;
    tileSize = 20;
    slot = 0;
    colourKey = kColourKey;
    display = nullptr;
    textColour = kPanelTextColour;
}

void CMenuPanel::DrawAt(int px, int py)
{
    BlitWindow(*this, px, py);
}

void CMenuPanel::Draw()
{
    DrawAt(x, y);
}

void CMenuPanel::SetColourKey(ColorRef colour)
{
    colourKey = colour;
}

void CMenuPanel::DrawTextInRect(const std::string& text, const Rect& rect, unsigned format, int size)
{
    if (!display)
        return;
    DrawTextOnBack(*display, rect, text, size, textColour, true, format);
}

void CMenuPanel::DrawTextAt(const std::string& text, int left, int top)
{
    // The rectangle runs from the given point to the panel's bottom right, with no format flags
    // and size 26.
    DrawTextInRect(text, Rect{left, top, x + width, y + height}, 0, 26);
}

void CMenuPanel::DrawText(const std::string& text)
{
    DrawTextAt(text, x, y);
}
