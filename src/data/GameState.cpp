/*
 * Sets up a play-through's starting state and ties numbered script variables to cells of that
 * state. Reset puts every GameState field at its new-game value. NewGame runs Reset, then copies
 * character rows from g_characters and assigns battle command panels. BuildScriptVariables stores
 * pointers into one GameState and four caller-owned integers, so the table refers to those objects
 * and not to copies. MonthOfWeek and WeekOfMonth turn the turn counter into the calendar shown to
 * the player.
 */
#include "data/GameState.h"

#include <algorithm>
#include <cstring>

#include "data/DataTables.h"

void GameState::Reset()
{
    for (CharacterRecord& c : characters) {
        c.Clear();
        // Clear() runs first and the skill table is set after it, so every character points at
        // g_charSkills whatever Clear leaves.
        c.skillTable = &g_charSkills;
    }
    std::fill(std::begin(troopStock), std::end(troopStock), 0);
    std::fill(std::begin(present4to7), std::end(present4to7), 0);
    std::fill(std::begin(present8to11), std::end(present8to11), 0);
    // Characters 0 to 2, the three rulers, start present; character 3 starts absent.
    const int32_t rulersPresent[4] = {1, 1, 1, 0};
    std::copy(std::begin(rulersPresent), std::end(rulersPresent), present0to3);
    std::fill(std::begin(itemOwned), std::end(itemOwned), 0);
    std::fill(std::begin(weaponOwned), std::end(weaponOwned), 0);
    std::fill(std::begin(accessoryOwned), std::end(accessoryOwned), 0);
    scriptLine = 0;
    // Only gold, kingdomValues[0], starts above zero.
    const int32_t startValues[5] = {1000, 0, 0, 0, 0};
    std::copy(std::begin(startValues), std::end(startValues), kingdomValues);
    deepestFloor = 1;
    floor = 1;
    week = 1;
    battleLost = 0;
    std::fill(std::begin(scriptFlags), std::end(scriptFlags), 0);
    std::fill(std::begin(guestPresent), std::end(guestPresent), 0);
    std::fill(std::begin(facilityFlags), std::end(facilityFlags), 0);
    std::fill(std::begin(researchFlags), std::end(researchFlags), 0);
}

// The three groups are stored out of character order, so each range is mapped on its own: c = 5
// gives &present4to7[1], c = 9 gives &present8to11[1], and c = 12 or -1 gives nullptr.
int32_t* GameState::PresentFlag(int32_t c)
{
    if (c >= 0 && c < 4)
        return &present0to3[c];
    if (c >= 4 && c < 8)
        return &present4to7[c - 4];
    if (c >= 8 && c < 12)
        return &present8to11[c - 8];
    return nullptr;
}

void NewGame(GameState& state, int32_t& gameEnd)
{
    state.Reset();
    // The first missing row ends the copying: with a 10-row table, characters 10 to 15 keep their
    // Reset values.
    for (int i = 0; i < kGameCharacters; ++i) {
        const CharacterRecord* row = TableRow(g_characters, i);
        if (!row)
            break;
        CharacterRecord& c = state.characters[i];
        c.CopyFromTableRow(*row);
        // A skill number of 0 or more is enabled and a negative one is disabled.
        if (i >= 4) {
            for (int k = 0; k < kCharacterSkills; ++k)
                c.skillEnabled[k] = c.skills[k] >= 0 ? 1 : 0;
        }
    }
    // Ruler r gets field panel 2r and dungeon panel 2r + 1, so r = 2 gets 4 and 5; other
    // characters keep the dungeon panel their copied row gave them.
    for (int r = 0; r < 3; ++r) {
        state.characters[r].fieldPanel = 2 * r;
        state.characters[r].dungeonPanel = 2 * r + 1;
    }
    // Character 3 gets panel 6 and character 7 gets panel 10; every panel given here is below the
    // 13 that the save check accepts.
    for (int i = 3; i <= 7; ++i)
        state.characters[i].fieldPanel = 6 + (i - 3);
    for (int i = 8; i < kGameCharacters; ++i)
        state.characters[i].fieldPanel = 11;
    gameEnd = 0;
}

void NewGame(GameState& state, int32_t& gameEnd, CScriptEngine& mainScript)
{
    NewGame(state, gameEnd);
    mainScript.SetCurrentLine(0);
}

void BuildScriptVariables(ScriptVarTable& vars, GameState& state, int32_t& ruler, int32_t& actionDone,
                          int32_t& gameEnd, int32_t& castleBattle)
{
    // Number 0 and every number not bound below stay null.
    vars.fill(nullptr);
    // Binds `count` consecutive variable numbers to consecutive cells: bindRun(9, troopStock, 6)
    // covers numbers 9 to 14.
    auto bindRun = [&](int first, int32_t* cells, int count) {
        for (int i = 0; i < count; ++i)
            vars[first + i] = &cells[i];
    };
    // Numbers 1 to 182 follow one another without gaps: weapons take 35 to 73, accessories 74 to
    // 112, and battleLost 113.
    bindRun(1, state.kingdomValues, 5);
    vars[6] = &state.deepestFloor;
    vars[7] = &state.floor;
    vars[8] = &state.week;
    bindRun(9, state.troopStock, 6);
    bindRun(15, state.present4to7, 4);
    bindRun(19, state.present8to11, 4);
    bindRun(23, state.itemOwned, 12);
    bindRun(35, state.weaponOwned, 39);
    bindRun(74, state.accessoryOwned, 39);
    vars[113] = &state.battleLost;
    bindRun(114, state.scriptFlags, 19);
    bindRun(133, state.guestPresent, 4);
    vars[137] = &ruler;
    bindRun(138, state.facilityFlags, 8);
    bindRun(146, state.researchFlags, 18);
    bindRun(164, state.present0to3, 4);
    vars[168] = &actionDone;
    vars[169] = &gameEnd;
    vars[170] = &castleBattle;
    for (int c = 0; c < kGameCharacters; ++c) {
        CharacterRecord& r = state.characters[c];
        int32_t* const fields[] = {&r.hp,      &r.maxHp,   &r.mp,     &r.maxMp,        &r.attack,
                                   &r.defence, &r.magicDefence, &r.agility, &r.magic, &r.critical,
                                   &r.command, &r.exp,     &r.level,  &r.nextExp,      &r.actionPoints,
                                   &r.curActionPoints};
        // Character c's block starts at 200 + 50c, so character 15 uses 950 to 973, inside the
        // 1024 slots; troopCount is always at base + 23.
        int base = 200 + 50 * c;
        for (int k = 0; k < 16; ++k)
            vars[base + k] = fields[k];
        bindRun(base + 16, r.skillEnabled, kCharacterSkills);
        vars[base + 23] = &r.troopCount;
    }
}

// Weeks 1 to 4 give month 1 and week 5 gives month 2.
int32_t MonthOfWeek(int32_t week)
{
    // Wide enough that the last weeks of an edited save do not overflow.
    return int32_t((int64_t(week) + 3) / 4);
}

int32_t WeekOfMonth(int32_t week)
{
    // Week 8 gives 4 and week 9 gives 1.
    int32_t w = week % 4;
    return w == 0 ? 4 : w;
}
