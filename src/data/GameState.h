#pragma once
#include <cstdint>

#include "data/DataRecords.h"
#include "script/ScriptEngine.h"

constexpr int kGameCharacters = 16;

// Everything that one play-through saves.
struct GameState {
    GameState() { Reset(); }

    // New-game values for every field; each character is cleared and uses g_charSkills.
    void Reset();

    // The joined flag of character `c` (0 to 11) in its group; nullptr for other numbers.
    int32_t* PresentFlag(int32_t c);

    CharacterRecord characters[kGameCharacters];
    int32_t troopStock[6];
    // `present` is kept in three groups in this order; the save file keeps it too.
    int32_t present4to7[4];
    int32_t present8to11[4];
    int32_t present0to3[4];
    int32_t itemOwned[12];      // 0-4 are ITEM_1 to ITEM_5
    int32_t weaponOwned[39];    // by row of g_weapons
    int32_t accessoryOwned[39]; // by row of g_accessories
    int32_t scriptLine;         // main script line to resume at after a load
    int32_t kingdomValues[5];   // [0] is gold
    int32_t deepestFloor;
    int32_t floor;
    int32_t week;
    int32_t battleLost;
    int32_t scriptFlags[19];
    int32_t guestPresent[4];  // characters 12 to 15
    int32_t facilityFlags[8];
    int32_t researchFlags[18];
};

// Starts a new game: state.Reset(), then characters 0 to 15 copied from the g_characters rows
// that exist (the others stay reset); copied characters 4 to 15 get skillEnabled from the signs
// of their skills (0 to 3 keep the row's, so their skills start locked); battle command panels 0/1, 2/3, 4/5 for the rulers,
// 6 to 10 for characters 3 to 7, 11 for 8 to 15; `gameEnd` = 0. The caller also sets the main
// script's current line to 0, or uses the overload that does it.
void NewGame(GameState& state, int32_t& gameEnd);
void NewGame(GameState& state, int32_t& gameEnd, CScriptEngine& mainScript);

// Clears the 1024 entries of `vars` and points the numbered script variables at their cells:
// game-state fields, the four window members passed here, and the script-visible fields of
// each character at 200 + 50c + k. Slots not bound stay null. The cells must outlive the
// script engines that use the table.
void BuildScriptVariables(ScriptVarTable& vars, GameState& state, int32_t& ruler, int32_t& actionDone,
                          int32_t& gameEnd, int32_t& castleBattle);

// Month and week of month shown for turn counter `week`.
int32_t MonthOfWeek(int32_t week);
int32_t WeekOfMonth(int32_t week);
