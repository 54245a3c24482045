#include "comforts/NoticeOverlay.h"

#include <algorithm>

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/GameClock.h"

namespace {

constexpr int kTextSize = 16;

// The frame's tiles stand outside the box: its top edge stays inside the screen.
constexpr int kTop = kPanelTile + 4;
// Between the castle's board (to x 210) and the ruler's name plate (from x 560), so the command
// turn's names and numbers stay readable while a notice shows.
constexpr int kCentre = 385;
constexpr int kMaxHalf = (560 - 210) / 2 - kPanelTile;

// As wide as the words in whole half tiles on either side (so the frame does not grow to one side).
Rect NoticeBox(const std::string& text)
{
    const int half = MeasureUtf8Text(text, kTextSize, true, 600).width / 2 + kPanelTile / 2;
    const int step = kPanelTile / 2;
    const int tiled = std::min((half + step - 1) / step * step, kMaxHalf);
    return Rect{kCentre - tiled, kTop, kCentre + tiled, kTop + 20};
}

}  // namespace

NoticeOverlay::NoticeOverlay(const CDisplay& display, GameClock& clock, std::string text)
    : m_display(display), m_clock(clock), m_text(std::move(text)), m_box(NoticeBox(m_text)),
      m_shownAt(clock.Milliseconds())
{
}

bool NoticeOverlay::OnTick()
{
    // Unsigned difference: the millisecond count wraps like the system's.
    if (!m_open || m_clock.Milliseconds() - m_shownAt < kShownMs)
        return false;
    m_open = false;
    return true;
}

void NoticeOverlay::Draw(SDL_Surface* frame)
{
    DrawPanelBox(frame, m_display, m_box);
    DrawLayerText(frame, m_box, m_text, kPanelTextColour, kTextSize, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
