/*
 * Lays out and draws a modal box centred on an 800 by 625 screen: the text wraps at 560 pixels,
 * the box is rounded up to whole 20-pixel tiles, and a row of 120-pixel buttons runs along its
 * bottom. Pointer moves light the button under the pointer; a click on one closes the box once and
 * passes its index to the subclass.
 */
#include "overlay/DialogOverlay.h"

#include <algorithm>

#include "gfx/Colour.h"
#include "gfx/TextDrawing.h"
#include "gfx/WindowFrame.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 625;
constexpr int kTile = 20;            // the framed lists' tile size
constexpr int kTextSize = 20;
constexpr int kButtonTextSize = 26;  // a list item's size
constexpr int kButtonWidth = 120;
constexpr int kButtonGap = 12;       // between the text and the buttons
constexpr int kMinContentWidth = 200;
constexpr int kMaxContentWidth = 560;

// Rounds up to a multiple of the tile: 205 becomes 220, while 220 stays 220.
int WholeTiles(int size)
{
    return (size + kTile - 1) / kTile * kTile;
}

}  // namespace

DialogOverlay::DialogOverlay(std::string text, std::vector<std::string> buttons, int pointerX, int pointerY)
    : m_text(std::move(text)), m_buttons(std::move(buttons)), m_sheet(ReadFrameSheetPicture())
{
    // The layout must exist before ButtonAt, which places buttons against m_content.
    LayOut();
    m_highlighted = ButtonAt(pointerX, pointerY);
}

void DialogOverlay::LayOut()
{
    const TextExtent text = MeasureUtf8Text(m_text, kTextSize, true, kMaxContentWidth);
    const int buttonsWidth = int(m_buttons.size()) * kButtonWidth;
    // As wide as the wider of the text and the button row, kept within 200 to 560; two buttons and
    // a 150-pixel text give 240. The height adds the gap and one button line below the text.
    const int width = WholeTiles(std::clamp(std::max(text.width, buttonsWidth), kMinContentWidth, kMaxContentWidth));
    const int height = WholeTiles(text.height + kButtonGap + kButtonTextSize);
    const int left = (kScreenWidth - width) / 2;
    const int top = (kScreenHeight - height) / 2;
    m_content = Rect{left, top, left + width, top + height};
    m_textRect = Rect{left, top, left + width, top + text.height};
}

Rect DialogOverlay::ButtonRect(int button) const
{
    const int width = m_content.right - m_content.left;
    // The row is centred in the box: a 240-wide box with one button starts it 60 pixels in.
    const int first = m_content.left + (width - int(m_buttons.size()) * kButtonWidth) / 2;
    const int left = first + button * kButtonWidth;
    return Rect{left, m_content.bottom - kButtonTextSize, left + kButtonWidth, m_content.bottom};
}

int DialogOverlay::ButtonAt(int x, int y) const
{
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        const Rect r = ButtonRect(i);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

bool DialogOverlay::OnClick(int x, int y)
{
    // The button under the click, not the last one lit: the pointer may not have moved.
    const int button = ButtonAt(x, y);
    if (button >= 0)
        Choose(button);
    return true;
}

bool DialogOverlay::OnMouseMove(int x, int y)
{
    m_highlighted = ButtonAt(x, y);
    return true;
}

void DialogOverlay::Choose(int button)
{
    // m_open makes a second choice, a key after a click say, do nothing, so OnChosen runs once.
    if (!m_open)
        return;
    m_open = false;
    OnChosen(button);
}

void DialogOverlay::Draw(SDL_Surface* frame)
{
    DrawFramedBox(frame, m_sheet.get(), kTile, m_content.left, m_content.top, m_content.right - m_content.left,
                  m_content.bottom - m_content.top);
    DrawUtf8Text(frame, m_textRect, m_text, kTextSize, kPanelTextColour, true, DT_CENTER);
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        const ColorRef colour = i == m_highlighted ? kListHighlightColour : kPanelTextColour;
        DrawUtf8Text(frame, ButtonRect(i), m_buttons[i], kButtonTextSize, colour, true, DT_CENTER);
    }
}
