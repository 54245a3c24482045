#include "comforts/CaptionOverlay.h"

#include <algorithm>

#include "gfx/TextDrawing.h"
#include "overlay/PanelLook.h"

namespace {

constexpr int kTextSize = 16;
constexpr int kLineHeight = 20;

} // namespace

CaptionOverlay::CaptionOverlay(const CDisplay& display, std::string text, int left, int right, int bottom,
                               std::function<bool()> wanted)
    : m_display(display), m_text(std::move(text)), m_wanted(std::move(wanted))
{
    // The frame's tiles stand outside the box: keep them inside the screen.
    const int half = MeasureUtf8Text(m_text, kTextSize, true, 600).width / 2 + kPanelTile / 2;
    const int centre = std::clamp((left + right) / 2, half + kPanelTile, 800 - half - kPanelTile);
    const int top = std::max(bottom - kLineHeight, kPanelTile);
    m_box = Rect{centre - half, top, centre + half, top + kLineHeight};
}

void CaptionOverlay::Draw(SDL_Surface* frame)
{
    DrawPanelBox(frame, m_display, m_box);
    DrawLayerText(frame, m_box, m_text, kPanelTextColour, kTextSize, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
