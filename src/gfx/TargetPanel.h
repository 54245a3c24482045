#pragma once
#include <array>
#include <cstdint>

#include "gfx/ButtonPanel.h"

// The four combatant squares of one side of the battle screen. It has no picture: a
// highlighted square gets a cyan outline on the back buffer, and un-highlighting copies the
// square back from the battle canvas (slot 0). Only enabled squares are hit.
class CTargetPanel : public CButtonPanel {
public:
    static constexpr ColorRef kFrameColour = 0xFFFF00;  // cyan
    static constexpr int kFramePenWidth = 3;

    CTargetPanel() { CTargetPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;
    void Draw() override;
    void Highlight(int i) override;
    void Unhighlight(int i) override;
    void DrawItemInColour(int i, ColorRef colour) override;
    int HitTest(int px, int py) override;
    bool AddCell(int i) override;

    // Places cells 0-3 on the battle slots of side 0 (left) or 1 (right).
    void Arrange(int side);

    std::array<uint8_t, kMaxItems> cellEnabled{};  // only the first four are used
};
