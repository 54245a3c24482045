/*
 * Gathers the lines each dispatch polls into the history, emptying it whenever the title shows,
 * and on PageUp or a wheel turn up during a scene pushes a HistoryOverlay holding a copy of those
 * lines.
 */
#include "comforts/HistoryLayer.h"

#include <memory>

#include "app/GameDlg.h"
#include "comforts/HistoryOverlay.h"

bool HistoryLayer::OnKeyDown(int key)
{
    return key == WindowMessages::kKeyPageUp && Open();
}

bool HistoryLayer::OnWheel(int steps)
{
    return steps > 0 && Open();
}

bool HistoryLayer::Open()
{
    if (m_dlg.m_mode != Scene)
        return false;
    m_dlg.Overlays().Push(std::make_unique<HistoryOverlay>(m_dlg.m_display, m_history.Lines()));
    m_dlg.RefreshOverlays();
    return true;
}

void HistoryLayer::AfterDispatch()
{
    // Every new or loaded game starts from the title.
    if (m_dlg.m_mode == Title)
        m_history.Clear();
    for (const SceneLine& line : m_lines.Poll(m_dlg))
        m_history.Add(line);
}
