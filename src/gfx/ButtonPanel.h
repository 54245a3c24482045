#pragma once
#include <array>

#include "gfx/ListPanel.h"
#include "gfx/PanelCells.h"

// A bitmap panel whose items are fixed cells over its picture. Item i is cell i; the item
// strings stay empty. Subclasses append cells from their own table with AddCell.
class CButtonPanel : public CListPanel {
public:
    struct CellPos {
        int x = 0;
        int y = 0;
    };
    struct CellSize {
        int width = 0;
        int height = 0;
    };

    CButtonPanel() { CButtonPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;
    void Highlight(int i) override;
    void Unhighlight(int i) override;
    void DrawItemInColour(int i, ColorRef colour) override;
    int HitTest(int px, int py) override;
    // Appends cell i of the class's table; false when 20 cells are held or the class has no
    // table (this one).
    virtual bool AddCell(int i);

    std::array<CellPos, kMaxItems> cellPos{};
    std::array<CellSize, kMaxItems> cellSize{};

protected:
    bool AppendCell(const PanelCell& cell);
    // HitTest that never reports a disabled cell: enabled[n] must cover every cell.
    int EnabledHitTest(int px, int py, const uint8_t* enabled, int enabledCount);
    // Covers each disabled cell with the matching part of a blank picture, copied opaquely.
    void CoverDisabledCells(const uint8_t* enabled, int count, PanelCell (*cellOf)(int), int blankSlot,
                            int blankWidth, int blankHeight, bool blankAtCell);
};
