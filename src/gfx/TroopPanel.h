#pragma once
#include "gfx/ButtonPanel.h"

struct GameState;

// The troop board: six troop types with the stock of each beside its cell.
class CTroopPanel : public CButtonPanel {
public:
    CTroopPanel() { CTroopPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // always at its own position
    void Draw() override;
    bool AddCell(int i) override;

    GameState* gameState = nullptr;  // set at boot
};
