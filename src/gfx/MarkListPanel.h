#pragma once
#include <array>
#include <cstdint>

#include "gfx/SelectListPanel.h"

// A select list whose disabled rows show the matching rows of a second picture of the whole
// list, and whose marked rows are drawn inverted while markMode is on (party choice, shop).
class CMarkListPanel : public CSelectListPanel {
public:
    static constexpr int kAlternateSlot = 22;  // "choice1.bmp"

    CMarkListPanel() = default;  // markMode and marks start at 0; Reset leaves them alone

    void DrawAt(int px, int py) override;  // always at its own position

    int markMode = 0;
    std::array<uint8_t, kSelectListRows> marks{};
};
