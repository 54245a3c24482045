/*
 * Shows the history lines in a framed panel, at most kRowsShown at a time, with m_bottom marking
 * one past the newest line drawn. It opens at the end of the lines; keys and the wheel move
 * m_bottom through ScrollBy, which keeps the page full whenever there are that many lines, and
 * Draw lays the rows from the panel's foot upward. Closing only clears m_open, and every key is
 * reported as taken.
 */
#include "comforts/HistoryOverlay.h"

#include <algorithm>

#include "overlay/PanelLook.h"
#include "platform/WindowMessages.h"

namespace {

constexpr Rect kPanel{60, 40, 740, 580};
// Seven rows share the panel's height less 20: (540 - 20) / 7 gives 74 pixels each.
constexpr int kRowHeight = (kPanel.bottom - kPanel.top - 20) / HistoryOverlay::kRowsShown;
constexpr int kTextSize = 18;
constexpr ColorRef kAnswerColour = 0x8B0000;  // dark blue, as a picked answer stands apart
constexpr ColorRef kNameColour = 0x004080;

} // namespace

HistoryOverlay::HistoryOverlay(const CDisplay& display, std::deque<SceneLine> lines)
    : m_display(display), m_lines(std::move(lines)), m_bottom(static_cast<int>(m_lines.size()))
{
}

int HistoryOverlay::LowestBottom() const
{
    // The smallest m_bottom that still fills the page: 7 with ten lines, 3 with three lines, 0
    // with none.
    return std::min(kRowsShown, static_cast<int>(m_lines.size()));
}

void HistoryOverlay::ScrollBy(int lines)
{
    // With ten lines, bottom 10 scrolled by -7 stops at 7, not 3; with no lines both bounds are 0.
    m_bottom = std::clamp(m_bottom + lines, LowestBottom(), static_cast<int>(m_lines.size()));
}

bool HistoryOverlay::OnCancel(int, int)
{
    m_open = false;
    return true;
}

bool HistoryOverlay::OnKeyDown(int key)
{
    switch (key) {
    case WindowMessages::kKeyEscape:
        m_open = false;
        break;
    case WindowMessages::kKeyUp:
        ScrollBy(-1);
        break;
    case WindowMessages::kKeyDown:
        ScrollBy(1);
        break;
    case WindowMessages::kKeyPageUp:
        ScrollBy(-kRowsShown);
        break;
    case WindowMessages::kKeyPageDown:
        ScrollBy(kRowsShown);
        break;
    default:
        break;
    }
    return true;
}

bool HistoryOverlay::OnWheel(int steps)
{
    // Down past the newest line is the way back to the game.
    if (steps < 0 && m_bottom >= static_cast<int>(m_lines.size()))
        m_open = false;
    else
        ScrollBy(-steps);
    return true;
}

void HistoryOverlay::Draw(SDL_Surface* frame)
{
    DrawPanelBox(frame, m_display, kPanel);
    const int first = std::max(0, m_bottom - kRowsShown);
    // Newest at the bottom: the rows fill from the panel's foot upwards.
    int top = kPanel.bottom - 10 - (m_bottom - first) * kRowHeight;
    for (int i = first; i < m_bottom; ++i, top += kRowHeight) {
        const SceneLine& line = m_lines[size_t(i)];
        const Rect row{kPanel.left + 10, top, kPanel.right - 10, top + kRowHeight - 4};
        // An answer fills the whole row behind a marker and never gets a speaker column.
        if (line.answer) {
            DrawLayerText(frame, row, "> " + line.text, kAnswerColour, kTextSize);
            continue;
        }
        // The speaker takes a 120-pixel column and the text starts 130 pixels in; a line without a
        // speaker spans the whole row.
        if (!line.speaker.empty()) {
            DrawLayerText(frame, Rect{row.left, row.top, row.left + 120, row.bottom}, line.speaker, kNameColour,
                          kTextSize);
            DrawLayerText(frame, Rect{row.left + 130, row.top, row.right, row.bottom}, line.text, kPanelTextColour,
                          kTextSize);
        } else {
            DrawLayerText(frame, row, line.text, kPanelTextColour, kTextSize);
        }
    }
}
