#pragma once
#include <array>
#include <cstdint>

#include "gfx/ButtonPanel.h"

// The battle's command bar: ten cells; disabled ones are covered with the blank button
// picture but still reported by HitTest (the battle decides what a disabled command does).
class CBattleCommandPanel : public CButtonPanel {
public:
    static constexpr int kBlankSlot = 20;  // "battle_button_blank.bmp"

    CBattleCommandPanel() { CBattleCommandPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // always at its own position
    bool AddCell(int i) override;

    std::array<uint8_t, kBattleCommandCells> cellEnabled{};
};
