#include "gfx/TextWindow.h"

#include "gfx/WindowFrame.h"

void CTextWindow::Reset()
{
    CMenuPanel::Reset();
    text.clear();
    shownBytes = 0;
    instant = 1;
    width = 500;
    height = 200;
    slot = 70;
}

void CTextWindow::DrawAt(int px, int py)
{
    if (text.empty())
        return;
    BlitWindow(*this, px, py);
    std::string shown;
    if (instant) {
        shown = text;
    } else {
        // A double-byte character is thus revealed over two draws.
        if (shownBytes < static_cast<int>(text.size()))
            ++shownBytes;
        shown = text.substr(0, static_cast<size_t>(std::max(shownBytes, 0)));
    }
    DrawTextAt(shown, px, py);
}

void CTextWindow::Draw()
{
    DrawAt(x, y);
}

void CTextWindow::SetText(const std::string& newText)
{
    text = newText;
    shownBytes = 0;
}

void CTextWindow::AppendText(const std::string& more)
{
    text += more;
}

void CTextWindow::Clear()
{
    text.clear();
}

bool CTextWindow::Typing() const
{
    return !instant && shownBytes < static_cast<int>(text.size());
}
