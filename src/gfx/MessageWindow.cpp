#include "gfx/MessageWindow.h"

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
    const int left = kFaceCellWidth * faceFrame;
    display->BlitKeyedToBack(faceX, faceY, Rect{left, 0, left + 219, 279}, kFaceSlotBase + faceSet);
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
