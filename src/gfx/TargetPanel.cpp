/*
 * Marks battle target squares straight on the back buffer and draws no window of its own.
 * Highlight outlines a square with a pen rectangle, and Unhighlight copies the square back from
 * slot 0. Arrange sets the cell positions and sizes for one side. AddCell adds nothing;
 * cellEnabled decides which squares HitTest sees.
 */
#include "gfx/TargetPanel.h"

#include "gfx/Display.h"
#include "gfx/PenRectangle.h"

void CTargetPanel::Reset()
{
    CButtonPanel::Reset();
    cellEnabled.fill(0);
    x = 0;
    y = 0;
    itemCount = kBattleSlotsPerSide;
}

void CTargetPanel::DrawAt(int, int) {}
void CTargetPanel::Draw() {}

void CTargetPanel::Highlight(int i)
{
    if (!display || i < 0 || i >= kMaxItems)
        return;
    const int cx = cellPos[i].x;
    const int cy = cellPos[i].y;
    // The outline lies inside the 119-pixel square that Unhighlight restores.
    DrawPenRectangleOnBack(*display, cx + 1, cy + 1, cx + 117, cy + 117, kFrameColour, kFramePenWidth);
}

void CTargetPanel::Unhighlight(int i)
{
    if (!display || i < 0 || i >= kMaxItems)
        return;
    const int cx = cellPos[i].x;
    const int cy = cellPos[i].y;
    Rect square{cx, cy, cx + 119, cy + 119};
    display->CopyToBackBuffer(cx, cy, square, 0);
}

void CTargetPanel::DrawItemInColour(int i, ColorRef colour)
{
    // A draw in the highlight colour does nothing; any other colour erases the mark.
    if (colour != kListHighlightColour)
        Unhighlight(i);
}

int CTargetPanel::HitTest(int px, int py)
{
    return EnabledHitTest(px, py, cellEnabled.data(), kMaxItems);
}

bool CTargetPanel::AddCell(int)
{
    // Cells come only from Arrange, and Reset sets the count to four.
    return false;
}

void CTargetPanel::Arrange(int side)
{
    for (int k = 0; k < kBattleSlotsPerSide; ++k) {
        const PanelCell cell = BattleSlotCell(side, k);
        cellPos[k] = {cell.x, cell.y};
        cellSize[k] = {cell.width, cell.height};
    }
}
