/*
 * A thirteen-row list whose rows are enabled as AddCell adds them; Reset adds and enables all of
 * them. DrawAt covers disabled rows with the blank picture, and HitTest skips them.
 */
#include "gfx/SelectListPanel.h"

#include "gfx/WindowFrame.h"

void CSelectListPanel::Reset()
{
    CButtonPanel::Reset();
    cellEnabled.fill(0);
    x = 320;
    y = 100;
    for (int i = 0; i < kSelectListRows; ++i)
        AddCell(i);
}

void CSelectListPanel::DrawAt(int, int)
{
    BlitWindow(*this, x, y);
    CoverDisabledCells(cellEnabled.data(), kSelectListRows, &SelectListRow, kBlankSlot, 159, 24, false);
}

int CSelectListPanel::HitTest(int px, int py)
{
    return EnabledHitTest(px, py, cellEnabled.data(), kSelectListRows);
}

bool CSelectListPanel::AddCell(int i)
{
    if (i < 0 || i >= kSelectListRows)
        return false;
    // The row is enabled before it is appended.
    cellEnabled[i] = 1;
    return AppendCell(SelectListRow(i));
}
