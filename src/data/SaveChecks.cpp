#include "data/SaveChecks.h"

#include <algorithm>

#include "data/DataTables.h"
#include "data/GameState.h"

namespace {

// The battle command panels a character can name: the thirteen of the battle screen.
constexpr int32_t kBattlePanels = 13;

std::string Field(const std::string& name, int32_t value)
{
    return name + " = " + std::to_string(value);
}

// The deepest floor a game can stand on: the dungeon table's last row (row 0 is no floor), and
// floor 1 where a new game starts even without a table.
int32_t LastReachableFloor()
{
    return std::max<int32_t>(1, int32_t(g_dungeonFloors.size()) - 1);
}

} // namespace

std::string ImpossibleSaveValue(const GameState& s)
{
    // The turn counter starts at 1 and only ever grows.
    if (s.week < 1)
        return Field("week", s.week);
    // Leaving the dungeon sets floor 0; walking stops at the last floor.
    if (s.floor < 0 || s.floor > LastReachableFloor())
        return Field("floor", s.floor);
    if (s.deepestFloor < 1 || s.deepestFloor > LastReachableFloor())
        return Field("deepestFloor", s.deepestFloor);
    if (s.battleLost != 0 && s.battleLost != 1)
        return Field("battleLost", s.battleLost);
    // A save stores the line of the "#COMSTART" that is running, never one before the first.
    if (s.scriptLine < 0)
        return Field("scriptLine", s.scriptLine);
    for (int c = 0; c < kGameCharacters; ++c) {
        const CharacterRecord& ch = s.characters[c];
        const std::string name = "characters[" + std::to_string(c) + "].";
        if (ch.fieldPanel < 0 || ch.fieldPanel >= kBattlePanels)
            return Field(name + "fieldPanel", ch.fieldPanel);
        if (ch.dungeonPanel < 0 || ch.dungeonPanel >= kBattlePanels)
            return Field(name + "dungeonPanel", ch.dungeonPanel);
    }
    return "";
}

std::string ScriptLinePastItsScript(const GameState& s, int mainScriptLines)
{
    if (s.scriptLine < mainScriptLines)
        return "";
    return Field("scriptLine", s.scriptLine) + ", past the end of main.sin (" + std::to_string(mainScriptLines) +
           " lines)";
}
