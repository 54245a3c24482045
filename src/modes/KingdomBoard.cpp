/*
 * Paints the castle or dungeon screen onto canvas slot 0 and copies it to the back buffer. The
 * background picks the town, the dungeon or the throne room, and the current ruler's name plate
 * goes over it. Outside the dungeon the calendar and five kingdom values follow, and inside it the
 * floor number does. The slot numbers are those the boot loads its fixed pictures into.
 */
#include "modes/KingdomBoard.h"

#include <cstdlib>

#include "gfx/DigitDrawing.h"
#include "modes/ModeContext.h"

namespace {

constexpr int kCanvas = 0;
constexpr int kThroneRoomSlot = 7;   // "gyokuza.bmp"
constexpr int kDungeonSlot = 8;      // "dungeon.bmp"
constexpr int kTownSlot = 10;        // "town.bmp"
constexpr int kCalendarSlot = 17;    // "date.bmp"
constexpr int kFloorBoardSlot = 18;  // "floor.bmp"
constexpr int kCastleBoardSlot = 19; // "status_siro.bmp"
constexpr int kNamePlateSlot = 23;   // "name_all.bmp", one 80-pixel row per ruler

Rect WholeSlot(const CDisplay& display, int slot)
{
    const BitmapHeader& h = display.Header(slot);
    // Header heights can be negative, so their absolute value gives the row count.
    return Rect{0, 0, h.width, std::abs(h.height)};
}

void DrawBackground(CDisplay& display, bool town, bool inDungeon)
{
    // The town flag takes precedence over the dungeon flag.
    const int slot = town ? kTownSlot : inDungeon ? kDungeonSlot : kThroneRoomSlot;
    display.BlitKeyed(0, 0, WholeSlot(display, slot), kCanvas, slot);
}

// The plate rectangles stop one pixel short of the 180 x 80 cells, as the game's do.
void DrawNamePlate(CDisplay& display, int32_t ruler)
{
    // Ruler r's plate starts at row r * 80, so ruler 2 uses rows 160 to 239.
    const int32_t top = int32_t(uint32_t(ruler) * 80u);
    display.BlitKeyed(560, 10, Rect{0, top, 179, int32_t(uint32_t(top) + 79u)}, kCanvas, kNamePlateSlot);
}

void DrawCalendar(CDisplay& display, int32_t week)
{
    display.BlitKeyed(420, 10, Rect{0, 0, 119, 119}, kCanvas, kCalendarSlot);
    // The month and the week are drawn as two digits each, the week 54 pixels below the month.
    DrawNumber(display, MonthOfWeek(week), 380, 1, 50, 70, 2, kCanvas, kDateDigitSlot);
    DrawNumber(display, WeekOfMonth(week), 390, 55, 50, 70, 2, kCanvas, kDateDigitSlot);
}

void DrawCastleBoard(CDisplay& display, const int32_t (&values)[5])
{
    display.BlitKeyed(10, 30, Rect{0, 0, 199, 279}, kCanvas, kCastleBoardSlot);
    // The five values are drawn as five digits each, stacked 48 pixels apart starting at y = 68.
    for (int k = 0; k < 5; ++k)
        DrawNumber(display, values[k], 102, 68 + 48 * k, 20, 40, 5, kCanvas, kInputDigitSlot);
}

void DrawFloorBoard(CDisplay& display, int32_t floor)
{
    display.BlitKeyed(10, 10, Rect{0, 0, 199, 174}, kCanvas, kFloorBoardSlot);
    DrawNumber(display, floor, 40, 62, 30, 58, 3, kCanvas, kFloorDigitSlot);
}

} // namespace

void DrawKingdomBoard(ModeContext& c, bool town)
{
    CDisplay& display = c.m_display;
    const GameState& s = c.m_gameState;
    DrawBackground(display, town, c.m_inDungeon != 0);
    DrawNamePlate(display, c.m_ruler);
    if (!c.m_inDungeon) {
        DrawCalendar(display, s.week);
        DrawCastleBoard(display, s.kingdomValues);
    } else {
        DrawFloorBoard(display, s.floor);
    }
    Rect canvas = WholeSlot(display, kCanvas);
    display.CopyToBackBuffer(0, 0, canvas, kCanvas);
}
