#include "modes/KingdomBoard.h"

#include "data/GameState.h"
#include "gfx/DigitDrawing.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kCanvas = 0;
constexpr int kThroneSlot = 7;       // "gyokuza.bmp"
constexpr int kDungeonSlot = 8;      // "dungeon.bmp"
constexpr int kTownSlot = 10;        // "town.bmp"
constexpr int kCalendarSlot = 17;    // "date.bmp"
constexpr int kFloorBoardSlot = 18;  // "floor.bmp"
constexpr int kCastleBoardSlot = 19; // "status_siro.bmp"
constexpr int kNamePlateSlot = 23;   // "name_all.bmp", one 80-pixel band per ruler

void BlitWhole(CDisplay& d, int slot)
{
    const BitmapHeader& h = d.Header(slot);
    d.BlitKeyed(0, 0, Rect{0, 0, h.width, h.height}, kCanvas, slot);
}

} // namespace

void DrawKingdomBoard(ModeContext& c, bool town)
{
    CDisplay& d = c.m_display;
    const GameState& s = c.m_gameState;
    BlitWhole(d, town ? kTownSlot : c.m_inDungeon ? kDungeonSlot : kThroneSlot);

    // The rectangles stop one pixel short of the pictures, as the game always drew them.
    const int band = 80 * c.m_ruler;
    d.BlitKeyed(560, 10, Rect{0, band, 179, band + 79}, kCanvas, kNamePlateSlot);

    if (!c.m_inDungeon) {
        d.BlitKeyed(420, 10, Rect{0, 0, 119, 119}, kCanvas, kCalendarSlot);
        DrawNumber(d, MonthOfWeek(s.week), 380, 1, 50, 70, 2, kCanvas, kDateDigitSlot);
        DrawNumber(d, WeekOfMonth(s.week), 390, 55, 50, 70, 2, kCanvas, kDateDigitSlot);
        d.BlitKeyed(10, 30, Rect{0, 0, 199, 279}, kCanvas, kCastleBoardSlot);
        for (int i = 0; i < 5; ++i)
            DrawNumber(d, s.kingdomValues[i], 102, 68 + 48 * i, 20, 40, 5, kCanvas, kInputDigitSlot);
    } else {
        d.BlitKeyed(10, 10, Rect{0, 0, 199, 174}, kCanvas, kFloorBoardSlot);
        DrawNumber(d, s.floor, 40, 62, 30, 58, 3, kCanvas, kFloorDigitSlot);
    }

    const BitmapHeader& canvas = d.Header(kCanvas);
    Rect all{0, 0, canvas.width, canvas.height};
    d.CopyToBackBuffer(0, 0, all, kCanvas);
}
