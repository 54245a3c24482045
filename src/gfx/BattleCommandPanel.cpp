#include "gfx/BattleCommandPanel.h"

#include "gfx/WindowFrame.h"

void CBattleCommandPanel::Reset()
{
    CButtonPanel::Reset();
    cellEnabled.fill(0);
    x = 320;
    y = 100;
    for (int i = 0; i < kBattleCommandCells; ++i)
        AddCell(i);
}

void CBattleCommandPanel::DrawAt(int, int)
{
    BlitWindow(*this, x, y);
    CoverDisabledCells(cellEnabled.data(), kBattleCommandCells, &BattleCommandCell, kBlankSlot, 119, 24, false);
}

bool CBattleCommandPanel::AddCell(int i)
{
    if (i < 0 || i >= kBattleCommandCells)
        return false;  // no such entry in the table
    cellEnabled[i] = 1;  // set even when the panel is full
    return AppendCell(BattleCommandCell(i));
}
