/*
 * Cell rectangles of each button panel, relative to the panel. Most are computed from the index;
 * the number-input and status cells come from fixed tables.
 */
#include "gfx/PanelCells.h"

PanelCell BattleCommandCell(int i)
{
    return {20, 15 + 27 * i, 120, 25};
}

PanelCell SelectListRow(int i)
{
    return {10, 17 + 29 * i, 160, 25};
}

PanelCell CommandMenuCell(int i)
{
    // For example, i = 7 gives (96, 13 + 37 * 2) = (96, 87).
    return {i < 5 ? 14 : 96, 13 + 37 * (i % 5), 70, 30};
}

PanelCell OkCancelCell(int i)
{
    // Any index other than 0 gives the right-hand cell.
    return i == 0 ? PanelCell{20, 40, 40, 20} : PanelCell{100, 40, 40, 20};
}

PanelCell NumberInputCell(int i)
{
    static constexpr PanelCell kCells[kNumberInputCells] = {
        {10, 70, 40, 20}, {110, 70, 40, 20}, {10, 20, 20, 40}, {130, 20, 20, 40}};
    // i & 3 keeps the index inside the four entries.
    return kCells[i & 3];
}

PanelCell StatusWindowCell(int i)
{
    static constexpr PanelCell kCells[kStatusWindowCells] = {
        {52, 278, 93, 31}, {52, 311, 93, 31}, {51, 132, 93, 31}, {51, 165, 93, 31}};
    return kCells[i & 3];
}

PanelCell TroopPanelCell(int i)
{
    return {10, 38 + 48 * i, 80, 40};
}

PanelCell BattleSlotCell(int side, int k)
{
    // For example, side 1 and k = 2 give (660, 300).
    return {side == 0 ? 20 : 660, 20 + 140 * k, 120, 120};
}
