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
    // The box is drawn in whole tiles, so it is as wide as that from the start: the text is then
    // centred in the box as seen, and the frame's tiles, which stand outside the box, are kept
    // inside the screen.
    const int padded = MeasureUtf8Text(m_text, kTextSize, true, 600).width + kPanelTile;
    const int width = (padded + kPanelTile - 1) / kPanelTile * kPanelTile;
    const int leftmost = kPanelTile;
    const int rightmost = std::max(leftmost, 800 - kPanelTile - width);
    const int boxLeft = std::clamp((left + right) / 2 - width / 2, leftmost, rightmost);
    const int top = std::max(bottom - kLineHeight, kPanelTile);
    m_box = Rect{boxLeft, top, boxLeft + width, top + kLineHeight};
}

void CaptionOverlay::Draw(SDL_Surface* frame)
{
    DrawPanelBox(frame, m_display, m_box);
    DrawLayerText(frame, m_box, m_text, kPanelTextColour, kTextSize, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}
