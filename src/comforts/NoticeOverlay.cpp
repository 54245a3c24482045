#include "comforts/NoticeOverlay.h"

#include <algorithm>

#include "app/GameMode.h"
#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/GameClock.h"

namespace {

constexpr int kTextSize = 16;

// The frame's tiles stand outside the box: its top edge stays inside the screen.
constexpr int kTop = kPanelTile + 4;
// The command turn shows its calendar at the top, down to y 128: there the notice sits under it,
// over the castle. (The shop's list starts right under its calendar, so there it stays on top.)
constexpr int kUnderCalendar = 128 + kPanelTile + 4;
// Between the castle's board (to x 210) and the ruler's name plate (from x 560), so the command
// turn's names and numbers stay readable while a notice shows.
constexpr int kCentre = 385;
constexpr int kMaxHalf = (560 - 210) / 2 - kPanelTile;

// As wide as the words in whole half tiles on either side (so the frame does not grow to one side).
Rect NoticeBox(const std::string& text, int top)
{
    const int half = MeasureUtf8Text(text, kTextSize, true, 600).width / 2 + kPanelTile / 2;
    const int step = kPanelTile / 2;
    const int tiled = std::min((half + step - 1) / step * step, kMaxHalf);
    return Rect{kCentre - tiled, top, kCentre + tiled, top + 20};
}


}  // namespace

NoticeOverlay::NoticeOverlay(const CDisplay& display, GameClock& clock, std::string text, const int* mode)
    : m_display(display), m_clock(clock), m_text(std::move(text)), m_mode(mode), m_shownIn(mode ? *mode : 0),
      m_shownAt(clock.Milliseconds())
{
}

bool NoticeOverlay::OnTick()
{
    if (!m_open)
        return false;
    // Unsigned difference: the millisecond count wraps like the system's.
    const bool timeUp = m_clock.Milliseconds() - m_shownAt >= kShownMs;
    const bool screenChanged = m_mode && *m_mode != m_shownIn;
    if (!timeUp && !screenChanged)
        return false;
    m_open = false;
    return true;
}

void NoticeOverlay::Draw(SDL_Surface* frame)
{
    const Rect box = NoticeBox(m_text, m_mode && *m_mode == CommandTurn ? kUnderCalendar : kTop);
    DrawPanelBox(frame, m_display, box);
    DrawLayerText(frame, box, m_text, kPanelTextColour, kTextSize, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
