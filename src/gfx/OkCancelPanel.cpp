/*
 * The yes/no window at (250, 150) takes its two cells from OkCancelCell; AddCell refuses any other
 * index.
 */
#include "gfx/OkCancelPanel.h"

void COkCancelPanel::Reset()
{
    CButtonPanel::Reset();
    x = 250;
    y = 150;
    AddCell(0);
    AddCell(1);
}

bool COkCancelPanel::AddCell(int i)
{
    if (i < 0 || i >= kOkCancelCells)
        return false;
    return AppendCell(OkCancelCell(i));
}
