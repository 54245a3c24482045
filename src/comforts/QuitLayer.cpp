#include "comforts/QuitLayer.h"

#include "app/GameDlg.h"
#include "comforts/Ask.h"
#include "platform/EngineTexts.h"

bool QuitLayer::OnQuitRequest(bool /*fromWindowClose*/)
{
    if (!m_settings->confirmQuit || m_dlg.m_mode == Title || m_dlg.m_mode == Boot)
        return false;
    // A second close while the question is up is the same question.
    if (m_asking)
        return true;
    m_asking = true;
    Ask(m_dlg, EngineText("Quit the game? Progress since the last save is lost."), [this](bool yes) {
        m_asking = false;
        if (yes)
            m_dlg.CloseGame();
    });
    return true;
}
