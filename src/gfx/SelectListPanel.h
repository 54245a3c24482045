#pragma once
#include <array>
#include <cstdint>

#include "gfx/ButtonPanel.h"

// A list of 13 rows over a bitmap (equipment lists); disabled rows are covered with the
// blank row picture and never hit.
class CSelectListPanel : public CButtonPanel {
public:
    static constexpr int kBlankSlot = 21;  // "item_button_blank.bmp"

    CSelectListPanel() { CSelectListPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // always at its own position
    int HitTest(int px, int py) override;
    bool AddCell(int i) override;

    std::array<uint8_t, kSelectListRows> cellEnabled{};
};
