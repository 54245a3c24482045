/*
 * Holds the command turn's kingdom arithmetic on GameState: troop prices and purchases, weekly
 * healing and facility income, dungeon step costs and research-driven skills. CanPayForTroops is
 * the check a caller makes before BuyTroops, which does not test the stocks itself.
 */
#include "modes/KingdomRules.h"

#include <algorithm>

namespace {

// Indexed by troop type. Each entry is the cost of one troop in kingdomValues[0], [1] and [2]; for
// example, type 2 costs 20, 1 and 1.
constexpr TroopPrice kTroopPrices[kTroopTypes] = {
    {{0, 1, 0}}, {{20, 2, 0}}, {{20, 1, 1}}, {{10, 0, 0}}, {{30, 0, 0}}, {{10, 2, 0}},
};
constexpr TroopPrice kFree = {{0, 0, 0}};

constexpr int kRulers = 3;
constexpr int kResearchCharacter = 3;

// Facility flag -> what it pays each week.
constexpr int kValueFacility = 5;        // kingdomValues[1] + 40
constexpr int kBatFacility = 2;          // troopStock[3] + 10
constexpr int kWolfFacility = 3;         // troopStock[4] + 10
constexpr int kTreasuryFacility = 7;     // gold + 500
constexpr int kShortWalkFacility = 6;    // dungeon walks cost 7 instead of 10

void RecoverRuler(CharacterRecord& c)
{
    // Integer division: a maxHp of 95 heals 9, and a maxMp of 30 restores 1, so below 20 maxMp
    // nothing comes back. Both results are capped at the maximum.
    c.hp = std::min(WrapAdd(c.hp, c.maxHp / 10), c.maxHp);
    c.mp = std::min(WrapAdd(c.mp, c.maxMp / 20), c.maxMp);
}

} // namespace

const TroopPrice& TroopPriceOf(int32_t type)
{
    return type >= 0 && type < kTroopTypes ? kTroopPrices[type] : kFree;
}

bool CanPayForTroops(const GameState& state, int32_t type, int32_t count)
{
    const TroopPrice& price = TroopPriceOf(type);
    for (int k = 0; k < 3; ++k)
        if (int64_t(price.cost[k]) * count > state.kingdomValues[k])
            return false;
    return true;
}

void BuyTroops(GameState& state, int32_t type, int32_t count)
{
    // Checked again here because troopStock is indexed by type; the free price alone would not
    // keep that index in range.
    if (type < 0 || type >= kTroopTypes)
        return;
    const TroopPrice& price = TroopPriceOf(type);
    for (int k = 0; k < 3; ++k)
        state.kingdomValues[k] = WrapAdd(state.kingdomValues[k], -int64_t(price.cost[k]) * count);
    state.troopStock[type] = WrapAdd(state.troopStock[type], count);
}

void StartOfTurnRecovery(GameState& state)
{
    for (int i = 0; i < kGameCharacters; ++i) {
        CharacterRecord& c = state.characters[i];
        if (i < kRulers) {
            RecoverRuler(c);
        } else {
            c.hp = c.maxHp;
            c.mp = c.maxMp;
        }
    }
    const int32_t* f = state.facilityFlags;
    // A facility pays only when its flag is exactly 1.
    if (f[kValueFacility] == 1)
        state.kingdomValues[1] = WrapAdd(state.kingdomValues[1], 40);
    if (f[kBatFacility] == 1)
        state.troopStock[3] = WrapAdd(state.troopStock[3], 10);
    if (f[kWolfFacility] == 1)
        state.troopStock[4] = WrapAdd(state.troopStock[4], 10);
    if (f[kTreasuryFacility] == 1)
        state.kingdomValues[0] = WrapAdd(state.kingdomValues[0], 500);
}

int32_t DungeonMoveCost(const GameState& state, int item)
{
    // A search, or any other item, always costs 10.
    const bool walk = item == DungeonNext || item == DungeonBack;
    return walk && state.facilityFlags[kShortWalkFacility] == 1 ? 7 : 10;
}

void ApplyResearchSkills(GameState& state)
{
    CharacterRecord& c = state.characters[kResearchCharacter];
    for (int k = 0; k < kCharacterSkills; ++k)
        c.skillEnabled[k] = state.researchFlags[k] == 1 ? 1 : 0;
}
