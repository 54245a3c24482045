#pragma once
#include <cstdint>

#include "data/GameState.h"
#include "data/WrapArithmetic.h"

// The command turn's arithmetic on the game state, free of screens and panels.

inline constexpr int kTroopTypes = 6;

inline constexpr const char* kCastleMusic = "MUSIC\\prom.mid";
inline constexpr const char* kDungeonMusic = "MUSIC\\labyrinth.mid";

// What one troop of a type costs, in gold (kingdomValues[0]) and kingdomValues[1] and [2].
struct TroopPrice {
    int32_t cost[3];
};

// The price of troop type `type` (0 to 5); a type outside the table costs nothing.
const TroopPrice& TroopPriceOf(int32_t type);

// Whether `count` troops of `type` can be paid from the three stocks.
bool CanPayForTroops(const GameState& state, int32_t type, int32_t count);

// Takes the price of `count` troops of `type` from the stocks and adds them to the troop stock.
// A type outside 0 to 5 buys nothing.
void BuyTroops(GameState& state, int32_t type, int32_t count);

// The start of a week: the rulers (0 to 2) heal a tenth of their hit points and a twentieth of
// their magic, everyone else is healed fully; then the facilities pay out.
void StartOfTurnRecovery(GameState& state);

// The dungeon menu's walking items.
enum DungeonItem : int { DungeonNext = 1, DungeonBack = 2, DungeonSearch = 3 };

// Action points that a walk or a search costs.
int32_t DungeonMoveCost(const GameState& state, int item);

// Character 3's skills follow the research flags 0 to 6.
void ApplyResearchSkills(GameState& state);

