#pragma once
#include <string>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

class CDisplay;

// Root of every window, list and button bar: a place on the screen, the slot holding its
// picture and the colours it draws with. Modes set the public fields directly.
class CMenuPanel {
public:
    CMenuPanel() { CMenuPanel::Reset(); }
    virtual ~CMenuPanel() = default;
    CMenuPanel(const CMenuPanel&) = default;
    CMenuPanel& operator=(const CMenuPanel&) = default;

    virtual void Reset();
    virtual void DrawAt(int px, int py);
    virtual void Draw();
    virtual void SetColourKey(ColorRef colour);
    virtual void DrawTextInRect(const std::string& text, const Rect& rect, unsigned format, int size);
    virtual void DrawTextAt(const std::string& text, int left, int top);
    virtual void DrawText(const std::string& text);

    int x = 0;  // top-left of the content area
    int y = 0;
    int width = 0;  // size of the content area
    int height = 0;
    int tileSize = 20;  // frame tile size; 0 for bitmap panels and message windows
    int slot = 0;       // display slot holding the picture
    ColorRef colourKey = kColourKey;
    CDisplay* display = nullptr;  // set once at boot; drawing without one does nothing
    ColorRef textColour = kPanelTextColour;
};
