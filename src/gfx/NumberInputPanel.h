#pragma once
#include "gfx/ButtonPanel.h"

// The number-input window: its picture shows `value` in digits. Cells: 1 confirm, 2 cancel,
// 3 decrease, 4 increase.
class CNumberInputPanel : public CButtonPanel {
public:
    static constexpr int kCleanSlot = 16;  // untouched copy of "inp_num_window.bmp"

    CNumberInputPanel() { CNumberInputPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;
    void Draw() override;
    bool AddCell(int i) override;

    int value = 0;

private:
    // Copies the clean picture over the panel's slot and draws the value into it.
    void Refresh();
};
