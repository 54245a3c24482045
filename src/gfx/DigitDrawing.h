#pragma once
#include "gfx/Rect.h"

class CDisplay;

// Numbers are drawn from digit sheets: ten glyphs side by side, glyph d at x = d * w. A value
// is right-aligned in `places` fields of width w starting at (x, y), with no leading zeros;
// 0 shows one "0", digits beyond `places` (the highest) are dropped, and a negative value
// shows nothing. Pure blue around the glyphs is transparent.

// Digit sheets and the slots the boot loads them into.
inline constexpr int kInputDigitSlot = 12;   // "input_num.bmp", 20 x 40
inline constexpr int kDateDigitSlot = 13;    // "date_suji.bmp", 50 x 70
inline constexpr int kFloorDigitSlot = 14;   // "floor_suji.bmp", 30 x 58
inline constexpr int kDamageDigitSlot = 15;  // "damage_num.bmp", 50 x 70
inline constexpr int kStatusDigitSlot = 24;  // "status_num.bmp", 15 x 30

// General member: glyphs w x h from slot `source` onto slot `destination` (normally the
// canvas, slot 0).
void DrawNumber(CDisplay& display, int value, int x, int y, int w, int h, int places,
                int destination, int source);

// 15 x 30 digits of slot 24 onto the back buffer (status window values).
void DrawStatusNumber(CDisplay& display, int value, int x, int y, int places);

// 20 x 40 digits of slot 12 onto the back buffer, four places (troop board).
void DrawLargeNumber(CDisplay& display, int value, int x, int y);

// 20 x 40 digits of slot 12 into the number-input window's own slot, four places, the last
// digit at (100, 20).
void DrawInputNumber(CDisplay& display, int value, int windowSlot);

// 50 x 70 digits of slot 15 onto the canvas, four places starting at (x, y), so the last
// digit sits at (x + 150, y) (battle hit numbers).
void DrawHitNumber(CDisplay& display, int value, int x, int y);

// The glyph blits a number needs, without drawing them: glyph(rect, gx) for each digit, last
// digit first, the glyph rectangle of digit d being (d * step, 0, d * step + glyphW, glyphH) of
// the sheet and gx its left edge; the row is the caller's y. The drawing functions above follow
// exactly these blits; a caller that composes its own frame uses them to know what a number
// covers.
template <class Glyph>
void ForEachDigitGlyph(int value, int x, int places, int step, int glyphW, int glyphH, Glyph glyph)
{
    if (value < 0)
        return;  // a negative value has no digits to show
    int p = x + (places - 1) * step;
    int v = value;
    for (int n = places; n > 0; --n) {
        const int d = v % 10;
        glyph(Rect{d * step, 0, d * step + glyphW, glyphH}, p);
        p -= step;
        v /= 10;
        if (v == 0)
            break;
    }
}

// The hit digits' sheet: 50 x 70 glyphs 50 apart in slot 15, four places.
inline constexpr int kHitDigitStep = 50;
inline constexpr int kHitDigitPlaces = 4;
inline constexpr int kHitDigitHeight = 70;
