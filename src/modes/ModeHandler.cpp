#include "modes/ModeHandler.h"

#include "modes/ModeContext.h"

int ModeHandler::TakeClickedItem()
{
    const CListPanel* panel = m_ctx.m_activePanel;
    if (!panel || panel->highlighted == 0)
        return 0;
    m_ctx.m_audio.PlaySelectSound();
    return panel->highlighted;
}
