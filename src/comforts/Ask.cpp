/*
 * Shows a yes/no question as a modal overlay and hands the answer to the caller's callback.
 */
#include "comforts/Ask.h"

#include <memory>

#include "app/GameDlg.h"
#include "overlay/QuestionOverlay.h"

void Ask(CGameDlg& dlg, const std::string& question, std::function<void(bool yes)> answer)
{
    // The question overlay opens at the current mouse position.
    dlg.Overlays().Push(std::make_unique<QuestionOverlay>(question, std::move(answer), dlg.m_mouseX, dlg.m_mouseY));
    dlg.RefreshOverlays();
}
