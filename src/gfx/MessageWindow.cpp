#include "gfx/MessageWindow.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/TextEncoding.h"
#include "gfx/Display.h"
#include "gfx/TextDrawing.h"

namespace {

// The balloon's text rectangle and the lines it holds.
constexpr int kTextWidth = 460;
constexpr int kTextHeight = 190;
constexpr int kTextSize = 26;
constexpr int kLinesPerPage = kTextHeight / kTextSize;
constexpr int kMarkSize = 18;  // the page mark, in the bottom right corner

}  // namespace

void CMessageWindow::Reset()
{
    CTextWindow::Reset();
    text.clear();
    faceX = 0;
    faceY = 0;
    faceSet = 0;
    faceFrame = 0;
    tileSize = 0;
    visible = 0;
    instant = 0;  // speech is always typed out
    m_page = 0;
}

void CMessageWindow::DrawAt(int, int)
{
    Draw();
}

void CMessageWindow::Draw()
{
    if (!visible)
        return;
    CTextWindow::DrawAt(x, y);
    DrawFace();
}

void CMessageWindow::DrawFace()
{
    // A face number outside the face table would name some other slot: draw no portrait.
    if (!display || faceSet < 0 || faceSet >= kFaceCount)
        return;
    // The frame number comes from a script unchecked; a cell that lies past int's range would
    // wrap round onto some other cell, and lies past every face bitmap anyway.
    const int64_t left = int64_t(kFaceCellWidth) * faceFrame;
    if (left < std::numeric_limits<int32_t>::min() / 2 || left > std::numeric_limits<int32_t>::max() / 2)
        return;
    const int cell = static_cast<int>(left);
    display->BlitKeyedToBack(faceX, faceY, Rect{cell, 0, cell + 219, 279}, kFaceSlotBase + faceSet);
}

void CMessageWindow::DrawTextAt(const std::string& shown, int left, int top)
{
    const int textLeft = left + textOffsetX;
    const int textTop = top + textOffsetY;
    const Rect area{textLeft, textTop, textLeft + kTextWidth, textTop + kTextHeight};
    if (!IsMarkedUtf8Text(text) || PageStarts().size() <= 1) {
        DrawTextInRect(shown, area, 0, kTextSize);
        return;
    }
    // One page of the translation: from its first line to what is typed so far.
    const size_t begin = 1 + PageStarts()[size_t(m_page)];
    const size_t end = std::min(shown.size(), PageEnd());
    DrawTextInRect(MarkUtf8Text(begin < end ? std::string_view(shown).substr(begin, end - begin) : ""), area, 0,
                   kTextSize);
    if (HasMorePages() && shown.size() >= PageEnd())
        DrawTextInRect(MarkUtf8Text("\u25BC"), Rect{area.right - kMarkSize, area.bottom - 12, area.right + 4,
                                                   area.bottom - 12 + kMarkSize}, 0, kMarkSize);
}

const std::vector<size_t>& CMessageWindow::PageStarts() const
{
    if (m_pagedText != text || m_pageStarts.empty()) {
        m_pagedText = text;
        m_pageStarts = Utf8PageStarts(std::string_view(text).substr(1), kTextSize, true, kTextWidth, kLinesPerPage);
    }
    return m_pageStarts;
}

size_t CMessageWindow::PageEnd() const
{
    const std::vector<size_t>& starts = PageStarts();
    return size_t(m_page) + 1 < starts.size() ? 1 + starts[size_t(m_page) + 1] : text.size();
}

size_t CMessageWindow::TypingLimit() const
{
    if (!IsMarkedUtf8Text(text))
        return text.size();
    return PageEnd();
}

bool CMessageWindow::HasMorePages() const
{
    return IsMarkedUtf8Text(text) && size_t(m_page) + 1 < PageStarts().size();
}

bool CMessageWindow::TurnPage()
{
    if (!visible || !HasMorePages())
        return false;
    ++m_page;
    // The new page types out from its first character.
    shownBytes = std::max(shownBytes, static_cast<int>(1 + PageStarts()[size_t(m_page)]));
    return true;
}

void CMessageWindow::SetText(const std::string& newText)
{
    CTextWindow::SetText(newText);
    m_page = 0;
    visible = 1;
}

void CMessageWindow::AppendText(const std::string& more)
{
    CTextWindow::AppendText(more);
    visible = 1;
}

void CMessageWindow::Clear()
{
    CTextWindow::Clear();
    visible = 0;
}
