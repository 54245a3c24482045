#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "data/DataRecords.h"
#include "data/DataTables.h"
#include "platform/GameRandom.h"

// A combatant with only the values a case sets; no troops, no equipment, no skills.
inline CharacterRecord Combatant(int32_t hp, int32_t maxHp = 1000)
{
    CharacterRecord c;
    c.SetName("X");
    c.hp = hp;
    c.maxHp = maxHp;
    c.troopType = -1;
    c.troopCount = 0;
    return c;
}

// Sets the base values a battle prepares from, current values alike.
inline void SetStats(CharacterRecord& c, int32_t attack, int32_t defence, int32_t magicDefence, int32_t agility,
                     int32_t magic, int32_t critical)
{
    c.attack = c.curAttack = attack;
    c.defence = c.curDefence = defence;
    c.magicDefence = c.curMagicDefence = magicDefence;
    c.agility = c.curAgility = agility;
    c.magic = c.curMagic = magic;
    c.critical = c.curCritical = critical;
}

inline SkillRecord Skill(int32_t effect, int32_t target, int32_t modifier, int32_t delay, int32_t power,
                         int32_t mpCost = 0, int32_t hpCost = 0, int32_t useLimit = -1)
{
    return SkillRecord{"S", effect, target, modifier, delay, power, mpCost, hpCost, useLimit};
}

// The first seed whose generator satisfies `wanted`, so a case can pin the rolls it needs.
inline uint32_t SeedWhere(const std::function<bool(GameRandom&)>& wanted)
{
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        GameRandom probe;
        probe.Seed(seed);
        if (wanted(probe))
            return seed;
    }
    return 0;
}

// Replaces the troop table for one test and restores it afterwards.
class TroopTable {
public:
    explicit TroopTable(std::vector<UnitRecord> rows) : m_saved(g_subunits) { g_subunits = std::move(rows); }
    ~TroopTable() { g_subunits = m_saved; }
    TroopTable(const TroopTable&) = delete;
    TroopTable& operator=(const TroopTable&) = delete;

private:
    std::vector<UnitRecord> m_saved;
};

inline UnitRecord TroopRow(int32_t hp, int32_t attack, int32_t defence, int32_t magicDefence, int32_t agility,
                           int32_t magic)
{
    UnitRecord u;
    u.Set("T", hp, 0, attack, defence, magicDefence, agility, magic, 0, 0, 0, 0);
    return u;
}
