#include "app/GameDlg.h"
#include "gfx/ListPanel.h"
#include "platform/GameWindow.h"

void CGameDlg::PushMode(int mode)
{
    m_modeStack.push_back(m_mode);
    m_mode = mode;
}

void CGameDlg::SetNextEvent(int event)
{
    m_event = event;
}

void CGameDlg::Dispatch(int x, int y, int event)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_event = event;
    for (;;) {
        // A Resume on an empty stack keeps the current mode and delivers the Resume to it.
        if (m_event == Resume && !m_modeStack.empty()) {
            m_mode = m_modeStack.back();
            m_modeStack.pop_back();
        }
        if (m_mode < 0 || m_mode >= kGameModeCount)
            return;
        if (!CallModeHandler(x, y, m_event))
            return;
        m_skip = 0;
    }
}

bool CGameDlg::CallModeHandler(int x, int y, int event)
{
    ModeHandler* handler = m_handlers[size_t(m_mode)].get();
    return handler && handler->Handle(x, y, event);
}

void CGameDlg::WorkerTick()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (m_closing)
        return;
    // The staff roll ignores fast-forward: its pacing is its own.
    if (m_mode == StaffRoll)
        Dispatch(m_mouseX, m_mouseY, Tick);
    else if (m_skip)
        Dispatch(m_mouseX, m_mouseY, Click);
    else
        Dispatch(m_mouseX, m_mouseY, Tick);
}

void CGameDlg::OnLButtonDown(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    Dispatch(x, y, Click);
}

void CGameDlg::OnRButtonDown(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    Dispatch(x, y, Cancel);
}

void CGameDlg::OnTimer(int /*id*/)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    Dispatch(m_mouseX, m_mouseY, Timer);
}

void CGameDlg::OnMouseMove(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_mouseX = x;
    m_mouseY = y;
    // While the scene's windows are hidden the highlight stays where it is.
    if (m_activePanel && !m_windowsHidden && m_activePanel->Hover(x, y))
        Present();
}

void CGameDlg::OnKeyDown(int key)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    switch (key) {
    case kKeyControl:
        m_skip = 1;
        break;
    case kKeyEnter:
        OnLButtonDown(m_mouseX, m_mouseY);
        break;
    case kKeyEscape:
        CloseGame();
        break;
    default:
        break;
    }
}

void CGameDlg::OnKeyUp(int key)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (key == kKeyControl)
        m_skip = 0;
}
