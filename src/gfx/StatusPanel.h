#pragma once
#include "gfx/ButtonPanel.h"

class CharacterRecord;

// The status window of one character: its picture, equipment and troop names, and its
// values in digits. Drawing recomputes the character's current values from its equipment.
// Cells: 1 weapon, 2 accessory, 3 troop name, 4 troop count.
class CStatusPanel : public CButtonPanel {
public:
    CStatusPanel() { CStatusPanel::Reset(); }

    void Reset() override;
    void DrawAt(int px, int py) override;  // always at its own position
    void Draw() override;
    bool AddCell(int i) override;

    CharacterRecord* character = nullptr;  // set by the party mode
};

// The current values a character has with its equipment: the base values plus those of its
// weapon and accessory. curMagicDefence is left alone.
void RecomputeCurrentValues(CharacterRecord& c);
