/*
 * Translates between mode numbers and their names through one table indexed by mode number.
 */
#include "app/GameMode.h"

#include <cstring>

namespace {
const char* const kModeNames[kGameModeCount] = {
    "Boot", "Title", "Scene", "StaffRoll", "CommandTurn", "Status", "PartySelect", "Battle", "Shop",
};
}

const char* GameModeName(int mode)
{
    return mode >= 0 && mode < kGameModeCount ? kModeNames[mode] : "?";
}

int GameModeFromName(const char* name)
{
    // Exact, case-sensitive comparison, so "title" finds nothing and gives -1.
    for (int i = 0; i < kGameModeCount; ++i)
        if (!std::strcmp(kModeNames[i], name))
            return i;
    return -1;
}
