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
    if (value < 0)
        return;  // a negative value has no digits to show
    int p = x + (places - 1) * sheet.step;
    int v = value;
    for (int n = places; n > 0; --n) {
        const int d = v % 10;
        const Rect glyph{d * sheet.step, 0, d * sheet.step + sheet.glyphW, sheet.glyphH};
        if (target == DigitTarget::Slot)
            display.BlitKeyed(p, y, glyph, destination, sheet.source);
        else
            display.BlitKeyedToBack(p, y, glyph, sheet.source);
        p -= sheet.step;
        v /= 10;
        if (v == 0)
            break;
    }
}

}  // namespace

void DrawNumber(CDisplay& display, int value, int x, int y, int w, int h, int places, int destination,
                int source)
{
    DrawDigits(display, value, x, y, places, {source, w, w, h}, DigitTarget::Slot, destination);
}

void DrawStatusNumber(CDisplay& display, int value, int x, int y, int places)
{
    DrawDigits(display, value, x, y, places, {kStatusDigitSlot, 15, 14, 29}, DigitTarget::BackBuffer, 0);
}

void DrawLargeNumber(CDisplay& display, int value, int x, int y)
{
    DrawDigits(display, value, x, y, 4, {kInputDigitSlot, 20, 19, 39}, DigitTarget::BackBuffer, 0);
}

void DrawInputNumber(CDisplay& display, int value, int windowSlot)
{
    DrawDigits(display, value, 100 - 3 * 20, 20, 4, {kInputDigitSlot, 20, 19, 39}, DigitTarget::Slot,
               windowSlot);
}

void DrawHitNumber(CDisplay& display, int value, int x, int y)
{
    DrawDigits(display, value, x, y, 4, {kDamageDigitSlot, 50, 50, 70}, DigitTarget::Slot, 0);
}
