/*
 * The number-input window rebuilds its picture before each blit. Refresh copies the clean picture
 * from kCleanSlot over the panel's slot, then draws value into it, so old digits never show. Reset
 * places the window at (250, 150) and adds the four cells.
 */
#include "gfx/NumberInputPanel.h"

#include "gfx/DigitDrawing.h"
#include "gfx/Display.h"
#include "gfx/WindowFrame.h"

void CNumberInputPanel::Reset()
{
    CButtonPanel::Reset();
    value = 0;
    x = 250;
    y = 150;
    for (int i = 0; i < kNumberInputCells; ++i)
        AddCell(i);
}

void CNumberInputPanel::Refresh()
{
    if (!display)
        return;
    display->BlitKeyed(0, 0, Rect{0, 0, width, height}, slot, kCleanSlot);
    DrawInputNumber(*display, value, slot);
}

void CNumberInputPanel::DrawAt(int px, int py)
{
    Refresh();
    BlitWindow(*this, px, py);
}

void CNumberInputPanel::Draw()
{
    Refresh();
    BlitWindow(*this, x, y);
}

bool CNumberInputPanel::AddCell(int i)
{
    if (i < 0 || i >= kNumberInputCells)
        return false;
    return AppendCell(NumberInputCell(i));
}
