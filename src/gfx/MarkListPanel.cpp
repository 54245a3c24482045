/*
 * Blits the select list and covers its disabled rows from the alternate picture. While markMode is
 * on and a display is set, it inverts each marked row's 159 x 24 area on the back buffer.
 */
#include "gfx/MarkListPanel.h"

#include "gfx/InvertRect.h"
#include "gfx/WindowFrame.h"

void CMarkListPanel::DrawAt(int, int)
{
    BlitWindow(*this, x, y);
    CoverDisabledCells(cellEnabled.data(), kSelectListRows, &SelectListRow, kAlternateSlot, 159, 24, true);
    if (markMode == 0 || !display)
        return;
    for (int i = 0; i < kSelectListRows; ++i) {
        if (marks[i] == 0)
            continue;
        const PanelCell row = SelectListRow(i);
        InvertRectOnBack(*display, Rect{x + row.x, y + row.y, x + row.x + 159, y + row.y + 24});
    }
}
