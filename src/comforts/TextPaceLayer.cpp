#include "comforts/TextPaceLayer.h"

#include "app/GameDlg.h"

int TextPaceLayer::BytesThisPass(int charactersPerSecond, int tickRateHz, int& credit)
{
    // The game's text is double-byte: a character is two bytes typed.
    credit += charactersPerSecond * 2 * 1000 / tickRateHz;
    const int bytes = credit / 1000;
    credit %= 1000;
    return bytes;
}

bool TextPaceLayer::Typing() const
{
    if (m_dlg.m_mode != Scene || m_dlg.m_windowsHidden || m_dlg.m_skip)
        return false;
    for (const CMessageWindow& w : m_dlg.m_messageWindows)
        if (w.visible && w.shownBytes < static_cast<int>(w.TypingLimit()))
            return true;
    return false;
}

bool TextPaceLayer::BeforeTick()
{
    if (m_settings->textSpeed <= 0 || !Typing()) {
        m_credit = 0;
        return false;
    }
    const int bytes = BytesThisPass(m_settings->textSpeed, m_tickRateHz, m_credit);
    if (bytes == 0)
        return true;
    // The game's own tick types the last byte.
    for (int i = 1; i < bytes && Typing(); ++i)
        m_dlg.Dispatch(m_dlg.m_mouseX, m_dlg.m_mouseY, Tick);
    return false;
}

bool TextPaceLayer::OnClick(int /*x*/, int /*y*/)
{
    if (!m_settings->clickFinishesLine || !Typing())
        return false;
    // One byte short of where typing stops (the text's end, or its page's when it pages), so
    // the scene's own redraw types the last one and draws the line or the page whole.
    for (CMessageWindow& w : m_dlg.m_messageWindows)
        if (w.visible && w.Typing())
            w.shownBytes = static_cast<int>(w.TypingLimit()) - 1;
    m_dlg.Dispatch(m_dlg.m_mouseX, m_dlg.m_mouseY, Tick);
    return true;
}
