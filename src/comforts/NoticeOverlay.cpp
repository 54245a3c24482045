#include "comforts/NoticeOverlay.h"

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/GameClock.h"

namespace {

constexpr int kTextSize = 16;

// Centred at the top, as wide as the words in whole frame tiles on either side (so the frame
// does not grow to one side), clear of the corner where the AUTO and SKIP mark stands.
Rect NoticeBox(const std::string& text)
{
    const int half = MeasureUtf8Text(text, kTextSize, true, 600).width / 2 + kPanelTile / 2;
    const int step = kPanelTile / 2;
    const int tiled = (half + step - 1) / step * step;
    return Rect{400 - tiled, 14, 400 + tiled, 34};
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
