#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "gfx/ButtonPanel.h"

// A command menu: ten cells in two columns; a cell is enabled when its command has a key.
class CCommandMenuPanel : public CButtonPanel {
public:
    CCommandMenuPanel() { CCommandMenuPanel::Reset(); }

    void Reset() override;
    int HitTest(int px, int py) override;
    bool AddCell(int i) override;

    // keys: one row of the command key table; an empty key disables its cell.
    void SetEnabledFromKeys(const std::string* keys);
    void SetEnabledFromKeys(const char* const* keys);

    std::array<uint8_t, kCommandMenuCells> cellEnabled{};
};
