#include "comforts/NoticeOverlay.h"

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"
#include "platform/GameClock.h"

NoticeOverlay::NoticeOverlay(const CDisplay& display, GameClock& clock, std::string text)
    : m_display(display), m_clock(clock), m_text(std::move(text)), m_shownAt(clock.Milliseconds())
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
    // Centred at the top, as wide as the words (half-width glyphs of the 16-pixel face), clear
    // of the corner where the AUTO and SKIP mark stands.
    // Whole frame tiles on either side, so the box does not grow to one side and the words stay centred.
    const int half = (int(m_text.size()) * 4 + 10 + kPanelTile / 2 - 1) / (kPanelTile / 2) * (kPanelTile / 2);
    const Rect box{400 - half, 14, 400 + half, 34};
    DrawPanelBox(frame, m_display, box);
    DrawPanelText(frame, box, m_text, kPanelTextColour, 16, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
