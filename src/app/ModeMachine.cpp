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

std::unique_ptr<ModeHandler> CGameDlg::ReplaceModeHandler(int mode, std::unique_ptr<ModeHandler> handler)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (mode < 0 || mode >= kGameModeCount)
        return handler;
    std::swap(m_handlers[size_t(mode)], handler);
    return handler;
}

void CGameDlg::AfterDispatch()
{
    // A panel that has just opened lights the item under the pointer at once, not at the next
    // move. A panel that stays keeps what the mode made of its highlight (a chosen command
    // unlit, so Ctrl's clicks do not choose it again).
    if (m_pointerKnown && m_activePanel != m_litPanel)
        HoverActivePanel(m_pointerX, m_pointerY);
    for (auto& layer : m_layers)
        layer->AfterDispatch();
    ShowWaitingMessages();
}

bool CGameDlg::LayersTakeKey(int key)
{
    for (auto& layer : m_layers)
        if (layer->OnKeyDown(key))
            return true;
    return false;
}

void CGameDlg::WorkerTick()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (m_closing)
        return;
    bool overlaysChanged = m_overlays.Tick();
    overlaysChanged = m_overlays.Prune() || overlaysChanged;
    // Messages from the worker's own music requests open here, on the next pass.
    overlaysChanged = m_messages.ShowNext(m_overlays, m_pointerX, m_pointerY) || overlaysChanged;
    // A modal overlay (a message, a question) holds the game where it stands.
    if (m_overlays.HoldsGame()) {
        if (overlaysChanged)
            Present();
        return;
    }
    bool held = false;
    for (auto& layer : m_layers)
        held = layer->BeforeTick() || held;
    if (!held) {
        // The staff roll ignores fast-forward: its pacing is its own.
        if (m_mode == StaffRoll)
            Dispatch(m_mouseX, m_mouseY, Tick);
        else if (m_skip)
            Dispatch(m_mouseX, m_mouseY, Click);
        else
            Dispatch(m_mouseX, m_mouseY, Tick);
    }
    AfterDispatch();
    if (overlaysChanged)
        Present();
}

void CGameDlg::ResumeAfterSound()
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (m_closing)
        return;
    Dispatch(m_mouseX, m_mouseY, Tick);
    AfterDispatch();
}

void CGameDlg::OnLButtonDown(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    SetPointer(x, y);
    const bool held = m_overlays.HoldsGame();
    if (m_overlays.Click(x, y)) {
        AfterOverlayInput(held);
        return;
    }
    for (auto& layer : m_layers)
        if (layer->OnClick(x, y)) {
            AfterDispatch();
            return;
        }
    // The click acts on what is under it: a button that appeared under a pointer that has not
    // moved since is lit first (the game only lit items on moves and used a stale highlight).
    HoverActivePanel(x, y);
    Dispatch(x, y, Click);
    AfterDispatch();
}

void CGameDlg::OnRButtonDown(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    SetPointer(x, y);
    const bool held = m_overlays.HoldsGame();
    if (m_overlays.Cancel(x, y)) {
        AfterOverlayInput(held);
        return;
    }
    Dispatch(x, y, Cancel);
    AfterDispatch();
}

void CGameDlg::OnTimer(int /*id*/)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    Dispatch(m_mouseX, m_mouseY, Timer);
    AfterDispatch();
}

void CGameDlg::OnMouseMove(int x, int y)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    m_mouseX = x;
    m_mouseY = y;
    SetPointer(x, y);
    if (m_overlays.MouseMove(x, y)) {
        RefreshOverlays();
        return;
    }
    HoverActivePanel(x, y);
}

// A message or question that closed gives the frame back as the pointer now finds it: the item
// under the pointer lit and the layers' lines following it, as a move there would, instead of
// what was lit when it opened.
void CGameDlg::AfterOverlayInput(bool heldBefore)
{
    RefreshOverlays();
    if (!heldBefore || m_overlays.HoldsGame() || m_closing || !m_pointerKnown)
        return;
    HoverActivePanel(m_pointerX, m_pointerY);
    AfterDispatch();
}

void CGameDlg::SetPointer(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
    m_pointerKnown = true;
}

void CGameDlg::HoverActivePanel(int x, int y)
{
    // While the scene's windows are hidden the highlight stays where it is.
    if (m_windowsHidden)
        return;
    m_litPanel = m_activePanel;
    if (m_activePanel && m_activePanel->Hover(x, y))
        Present();
}

void CGameDlg::OnMouseWheel(int steps)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    if (m_overlays.Wheel(steps)) {
        RefreshOverlays();
        return;
    }
    for (auto& layer : m_layers)
        if (layer->OnWheel(steps))
            return;
}

void CGameDlg::OnKeyDown(int key)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    const bool held = m_overlays.HoldsGame();
    if (m_overlays.KeyDown(key)) {
        AfterOverlayInput(held);
        return;
    }
    if (LayersTakeKey(key))
        return;
    switch (key) {
    case kKeyControl:
        m_skip = 1;
        break;
    case kKeyEnter:
        OnLButtonDown(m_mouseX, m_mouseY);
        break;
    case kKeyEscape:
        for (auto& layer : m_layers)
            if (layer->OnQuitRequest(false))
                return;
        CloseGame();
        break;
    default:
        break;
    }
}

void CGameDlg::OnKeyUp(int key)
{
    std::lock_guard<std::recursive_mutex> guard(m_gameLock);
    // Ctrl's release always reaches the game, so fast-forward never sticks on.
    if (key == kKeyControl)
        m_skip = 0;
    for (auto& layer : m_layers)
        if (layer->OnKeyUp(key))
            return;
}
