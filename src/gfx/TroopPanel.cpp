/*
 * Lays out the troop board's cells on reset, then on each draw blits the board's frame at its own
 * position with each cell's stock beside it.
 */
#include "gfx/TroopPanel.h"

#include "data/GameState.h"
#include "gfx/DigitDrawing.h"
#include "gfx/WindowFrame.h"

void CTroopPanel::Reset()
{
    CButtonPanel::Reset();
    x = 0;
    y = 20;
    for (int i = 0; i < kTroopPanelCells; ++i)
        AddCell(i);
}

void CTroopPanel::DrawAt(int, int)
{
    BlitWindow(*this, x, y);
    if (!gameState || !display)
        return;
    // Cell i's stock goes at x+92, y+38+48i, so cell 2 sits at y+134.
    for (int i = 0; i < kTroopPanelCells; ++i)
        DrawLargeNumber(*display, gameState->troopStock[i], x + 92, y + 38 + 48 * i);
}

void CTroopPanel::Draw()
{
    DrawAt(x, y);
}

bool CTroopPanel::AddCell(int i)
{
    if (i < 0 || i >= kTroopPanelCells)
        return false;
    return AppendCell(TroopPanelCell(i));
}
