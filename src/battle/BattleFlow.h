#pragma once
#include <cstdint>
#include <string>

#include "battle/BattleRules.h"

struct GameState;

// The two sides of a battle as the screen and the simulator hold them: records (null for an
// empty slot), fallen flags and active-time gauges.
struct BattleSides {
    CharacterRecord* allies[kBattleSlots] = {};
    CharacterRecord* monsters[kBattleSlots] = {};
    bool allyDead[kBattleSlots] = {};
    bool enemyDead[kBattleSlots] = {};
    int32_t allyGauge[kBattleSlots] = {};
    int32_t enemyGauge[kBattleSlots] = {};

    // Combatant by actor number: 0-3 ally slot, 4-7 monster slot; null for empty or other.
    CharacterRecord* Combatant(int actor) const;
    bool& Dead(int actor);
};

// Battle start: every present combatant prepared, fallen when its hp is 0 or less; all gauges
// 0. Target squares and sprites are the screen's.
void StartBattle(BattleSides& sides, int32_t inDungeon);

struct GaugeRun {
    int actor = -1;     // 0-3 ally, 4-7 monster; -1 when nobody can ever become ready
    int64_t passes = 0; // gauge passes this run took, counting from 1
};

// Runs gauge passes until a combatant is ready, exactly as passes one by one would: each pass
// adds 1 to all eight gauges, then ally 0, monster 0, ally 1, ... is ready when present, not
// fallen and its gauge has reached 300 - initiative. The first ready one gets gauge 0 and is
// the actor.
GaugeRun RunGauges(BattleSides& sides);

// Every monster slot is empty or fallen.
bool IsVictory(const BattleSides& sides);
// Every ally slot is empty or fallen.
bool IsDefeat(const BattleSides& sides);

struct VictoryRewards {
    int32_t exp = 0;
    int32_t gold = 0;
};

// Victory: the sums of exp and gold over the non-empty monster slots go to every non-empty ally
// slot (exp capped at 9999, fallen allies included) and to the treasury; battleLost = 0.
// Apply once per battle. Music is the caller's.
VictoryRewards ApplyVictory(const BattleSides& sides, GameState& state);

// The first ruler (characters 0-2) that has a level to gain, or -1. A ruler whose bit
// (1 << r) is set in passedOver is skipped.
int LevelUpRuler(const GameState& state, unsigned passedOver = 0);
// The level-up script label of a ruler: "<name>_<level + 1>".
std::string LevelUpLabel(const CharacterRecord& ruler);

// Defeat: battleLost = 1; in the dungeon the treasury is halved and every non-empty ally slot is
// healed to maxHp. Music is the caller's.
void ApplyDefeat(const BattleSides& sides, GameState& state, int32_t inDungeon);

// The next fall in the order ally 0, monster 0, ally 1, ...: the first present combatant with
// hp 0 or less not yet fallen gets its fallen flag; returns its actor number, or -1 for none.
int NextFall(BattleSides& sides);

// Name of an actor number in traces: "A0"-"A3", "M0"-"M3".
std::string CombatantName(int actor);
