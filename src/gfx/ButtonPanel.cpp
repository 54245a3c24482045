/*
 * Gives list panels button behaviour: cells are rectangles placed relative to the panel's x and y,
 * appended in order by AppendCell and found by position. Derived panels add cells through AddCell
 * and may pass per-cell flags to EnabledHitTest and CoverDisabledCells.
 */
#include "gfx/ButtonPanel.h"

#include "gfx/Display.h"
#include "gfx/WindowFrame.h"

void CButtonPanel::Reset()
{
    CListPanel::Reset();
    cellPos.fill({});
    cellSize.fill({});
    tileSize = 0;
}

void CButtonPanel::DrawAt(int px, int py)
{
    BlitWindow(*this, px, py);
}

// Button panels show no highlight of their own; the cells are part of the picture.
void CButtonPanel::Highlight(int) {}
void CButtonPanel::Unhighlight(int) {}
void CButtonPanel::DrawItemInColour(int, ColorRef) {}

int CButtonPanel::HitTest(int px, int py)
{
    for (int i = 0; i < itemCount && i < kMaxItems; ++i) {
        const int left = x + cellPos[i].x;
        const int top = y + cellPos[i].y;
        // Cells are checked in the order added, so where cells overlap the earliest wins; the
        // result is one-based, so 0 means no hit.
        if (left <= px && px < left + cellSize[i].width && top <= py && py < top + cellSize[i].height)
            return i + 1;
    }
    return 0;
}

bool CButtonPanel::AddCell(int)
{
    return false;
}

bool CButtonPanel::AppendCell(const PanelCell& cell)
{
    // Past kMaxItems the cell is dropped and false returned, so itemCount always counts stored
    // cells.
    if (itemCount >= kMaxItems)
        return false;
    cellPos[itemCount] = {cell.x, cell.y};
    cellSize[itemCount] = {cell.width, cell.height};
    ++itemCount;
    return true;
}

int CButtonPanel::EnabledHitTest(int px, int py, const uint8_t* enabled, int enabledCount)
{
    const int hit = CButtonPanel::HitTest(px, py);
    // A cell past the flags (more cells than flags) counts as disabled.
    if (hit == 0 || hit > enabledCount || enabled[hit - 1] == 0)
        return 0;
    return hit;
}

void CButtonPanel::CoverDisabledCells(const uint8_t* enabled, int count, PanelCell (*cellOf)(int), int blankSlot,
                                      int blankWidth, int blankHeight, bool blankAtCell)
{
    if (!display)
        return;
    for (int i = 0; i < count; ++i) {
        if (enabled[i] != 0)
            continue;
        const PanelCell cell = cellOf(i);
        // With blankAtCell false every disabled cell gets the blank slot's top-left corner;
        // otherwise the part of the blank at the cell's own offset.
        const int left = blankAtCell ? cell.x : 0;
        const int top = blankAtCell ? cell.y : 0;
        Rect source{left, top, left + blankWidth, top + blankHeight};
        display->CopyToBackBuffer(x + cell.x, y + cell.y, source, blankSlot);
    }
}
