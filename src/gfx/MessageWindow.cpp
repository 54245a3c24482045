#include "gfx/MessageWindow.h"

#include <cstdint>
#include <limits>

#include "gfx/Display.h"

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
    DrawTextInRect(shown, Rect{textLeft, textTop, textLeft + 460, textTop + 190}, 0, 26);
}

void CMessageWindow::SetText(const std::string& newText)
{
    CTextWindow::SetText(newText);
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
