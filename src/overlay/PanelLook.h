#pragma once
#include <string_view>

#include "gfx/Colour.h"
#include "gfx/Rect.h"

struct SDL_Surface;
class CDisplay;

// Our overlays drawn in the game's list look: a white box framed with the tiles of the frame
// sheet (slot 3) and bold Song text in the panel colour. Everything goes onto the presented
// copy of the frame, never onto the back buffer.

inline constexpr int kPanelTile = 20;  // the lists' frame tile
inline constexpr int kPanelTextSize = 20;

// A white box over `content` (rounded up to whole tiles) with the frame around it.
void DrawPanelBox(SDL_Surface* frame, const CDisplay& display, const Rect& content);
// Text in the game's code page (or a marked translation), one line unless it wraps at the
// rectangle's edge.
void DrawPanelText(SDL_Surface* frame, const Rect& rect, std::string_view text,
                   ColorRef colour = kPanelTextColour, int size = kPanelTextSize, unsigned format = 0);
// Our layer's own UTF-8 text (from the engine's catalogue) the same way, its Latin in the
// Latin face so that "l" never reads as "1".
void DrawLayerText(SDL_Surface* frame, const Rect& rect, std::string_view utf8,
                   ColorRef colour = kPanelTextColour, int size = kPanelTextSize, unsigned format = 0);
