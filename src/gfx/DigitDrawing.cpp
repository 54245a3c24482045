/*
 * Turns each number-drawing entry point into a digit sheet and a target, and DrawDigits sends each
 * glyph that ForEachDigitGlyph yields to a keyed blit onto a slot or onto the back buffer.
 */
#include "gfx/DigitDrawing.h"

#include "gfx/Display.h"

namespace {

enum class DigitTarget { Slot, BackBuffer };

// The glyph of digit d spans glyphW x glyphH from x = d * step: the sheets' members differ
// in whether their rectangle keeps the glyph's last column and row.
struct DigitSheet {
    int source;
    int step;
    int glyphW;
    int glyphH;
};

void DrawDigits(CDisplay& display, int value, int x, int y, int places, const DigitSheet& sheet,
                DigitTarget target, int destination)
{
    // Every glyph is drawn on the caller's row y; for the back buffer the destination slot is
    // ignored.
    ForEachDigitGlyph(value, x, places, sheet.step, sheet.glyphW, sheet.glyphH, [&](const Rect& glyph, int gx) {
        if (target == DigitTarget::Slot)
            display.BlitKeyed(gx, y, glyph, destination, sheet.source);
        else
            display.BlitKeyedToBack(gx, y, glyph, sheet.source);
    });
}

}  // namespace

void DrawNumber(CDisplay& display, int value, int x, int y, int w, int h, int places, int destination,
                int source)
{
    // Here the step and glyph width are both w, so each glyph takes its whole cell.
    DrawDigits(display, value, x, y, places, {source, w, w, h}, DigitTarget::Slot, destination);
}

void DrawStatusNumber(CDisplay& display, int value, int x, int y, int places)
{
    // Glyphs are 15 apart but blitted 14 x 29, so the cell's last column and row are not drawn.
    DrawDigits(display, value, x, y, places, {kStatusDigitSlot, 15, 14, 29}, DigitTarget::BackBuffer, 0);
}

void DrawLargeNumber(CDisplay& display, int value, int x, int y)
{
    DrawDigits(display, value, x, y, 4, {kInputDigitSlot, 20, 19, 39}, DigitTarget::BackBuffer, 0);
}

void DrawInputNumber(CDisplay& display, int value, int windowSlot)
{
    // Starts at x = 40, so with step 20 and four places the last digit lands at 40 + 3 * 20 = 100.
    DrawDigits(display, value, 100 - 3 * 20, 20, 4, {kInputDigitSlot, 20, 19, 39}, DigitTarget::Slot,
               windowSlot);
}

void DrawHitNumber(CDisplay& display, int value, int x, int y)
{
    // Hit glyphs take their full 50-wide cell; the last of four places sits at x + 150.
    DrawDigits(display, value, x, y, kHitDigitPlaces, {kDamageDigitSlot, kHitDigitStep, kHitDigitStep, kHitDigitHeight},
               DigitTarget::Slot, 0);
}
