/*
 * Gives every mode two helpers: reading the active panel's clicked item, with its sound, and
 * copying a slot's whole picture onto the back buffer.
 */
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

void ModeHandler::CopySlotToBack(int slot)
{
    CDisplay& display = m_ctx.m_display;
    const BitmapHeader& picture = display.Header(slot);
    Rect all{0, 0, picture.width, picture.height};
    display.CopyToBackBuffer(0, 0, all, slot);
}
