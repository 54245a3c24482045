#pragma once
#include "gfx/Rect.h"

// The constant cell tables of the button panels: position relative to the panel and size.
struct PanelCell {
    int x;
    int y;
    int width;
    int height;
};

inline constexpr int kBattleCommandCells = 10;
inline constexpr int kSelectListRows = 13;
inline constexpr int kCommandMenuCells = 10;
inline constexpr int kOkCancelCells = 2;
inline constexpr int kNumberInputCells = 4;
inline constexpr int kStatusWindowCells = 4;
inline constexpr int kTroopPanelCells = 6;
inline constexpr int kBattleSlotsPerSide = 4;

PanelCell BattleCommandCell(int i);  // (20, 15 + 27i), 120 x 25
PanelCell SelectListRow(int i);      // (10, 17 + 29i), 160 x 25
PanelCell CommandMenuCell(int i);    // two columns of five, 70 x 30
PanelCell OkCancelCell(int i);
PanelCell NumberInputCell(int i);    // confirm, cancel, decrease, increase
PanelCell StatusWindowCell(int i);   // weapon, accessory, troop name, troop count
PanelCell TroopPanelCell(int i);     // (10, 38 + 48i), 80 x 40
// Where the battle puts combatant k (0-3) of side 0 (left) or 1 (right); 120 x 120.
PanelCell BattleSlotCell(int side, int k);
