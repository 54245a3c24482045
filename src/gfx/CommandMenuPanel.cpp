/*
 * Builds the command menu at (560, 100) with every cell enabled, then lets a row of command keys
 * switch cells off; hit testing goes through EnabledHitTest, so a disabled cell is never reported.
 */
#include "gfx/CommandMenuPanel.h"

void CCommandMenuPanel::Reset()
{
    CButtonPanel::Reset();
    // Cleared first so that only cells that AddCell accepts come back enabled.
    cellEnabled.fill(0);
    x = 560;
    y = 100;
    for (int i = 0; i < kCommandMenuCells; ++i)
        AddCell(i);
}

int CCommandMenuPanel::HitTest(int px, int py)
{
    return EnabledHitTest(px, py, cellEnabled.data(), kCommandMenuCells);
}

bool CCommandMenuPanel::AddCell(int i)
{
    if (i < 0 || i >= kCommandMenuCells)
        return false;
    // Set even when AppendCell then fails.
    cellEnabled[i] = 1;
    return AppendCell(CommandMenuCell(i));
}

void CCommandMenuPanel::SetEnabledFromKeys(const std::string* keys)
{
    // keys must hold kCommandMenuCells entries.
    for (int i = 0; i < kCommandMenuCells; ++i)
        cellEnabled[i] = keys[i].empty() ? 0 : 1;
}

void CCommandMenuPanel::SetEnabledFromKeys(const char* const* keys)
{
    // A null pointer counts as an empty key.
    for (int i = 0; i < kCommandMenuCells; ++i)
        cellEnabled[i] = keys[i] && keys[i][0] != '\0' ? 1 : 0;
}
