#pragma once
#include "gfx/ButtonPanel.h"

// The yes/no window: cell 1 confirms, cell 2 cancels.
class COkCancelPanel : public CButtonPanel {
public:
    COkCancelPanel() { COkCancelPanel::Reset(); }

    void Reset() override;
    bool AddCell(int i) override;
};
