/*
 * Runs a battle between actions. StartBattle flags the already-fallen and zeroes the gauges,
 * RunGauges picks the next actor, NextFall flags new falls, and IsVictory or IsDefeat ends the
 * fight for ApplyVictory or ApplyDefeat to settle. All of them share one BattleSides, where actor
 * numbers 0-3 are allies and 4-7 are monsters. Sums of table values go through 64 bits and
 * saturate back to 32.
 */
#include "battle/BattleFlow.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "data/GameState.h"

namespace {

// Ceiling on an ally's exp after a victory; exp already above it is brought down to it.
constexpr int32_t kExpCap = 9999;
constexpr int64_t kGaugeFull = 300;

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A present record with hp 0 that NextFall has not yet flagged still counts as standing here.
bool AllEmptyOrFallen(CharacterRecord* const side[kBattleSlots], const bool dead[kBattleSlots])
{
    for (int k = 0; k < kBattleSlots; ++k)
        if (side[k] && !dead[k])
            return false;
    return true;
}

} // namespace

CharacterRecord* BattleSides::Combatant(int actor) const
{
    if (actor >= 0 && actor < kBattleSlots)
        return allies[actor];
    if (actor >= kBattleSlots && actor < 2 * kBattleSlots)
        return monsters[actor - kBattleSlots];
    return nullptr;
}

bool& BattleSides::Dead(int actor)
{
    // Any actor of 4 or more picks an enemy flag, and `& 3` keeps the index within the side, so
    // actor 9 reads enemyDead[1].
    return actor < kBattleSlots ? allyDead[actor & 3] : enemyDead[actor & 3];
}

void StartBattle(BattleSides& sides, int32_t inDungeon)
{
    for (int actor = 0; actor < 2 * kBattleSlots; ++actor) {
        // Cleared first so an empty slot never starts fallen.
        sides.Dead(actor) = false;
        if (CharacterRecord* c = sides.Combatant(actor)) {
            sides.Dead(actor) = c->hp <= 0;
            PrepareCombatant(*c, inDungeon);
        }
    }
    std::fill(std::begin(sides.allyGauge), std::end(sides.allyGauge), 0);
    std::fill(std::begin(sides.enemyGauge), std::end(sides.enemyGauge), 0);
}

GaugeRun RunGauges(BattleSides& sides)
{
    // Instead of stepping pass by pass, find how many passes each combatant still needs; the
    // fewest wins, ties go to the earlier in the order ally 0, monster 0, ally 1, ...
    GaugeRun run;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (int k = 0; k < kBattleSlots; ++k) {
        for (int actor : {k, kBattleSlots + k}) {
            const CharacterRecord* c = sides.Combatant(actor);
            if (!c || sides.Dead(actor))
                continue;
            int32_t gauge = actor < kBattleSlots ? sides.allyGauge[k] : sides.enemyGauge[k];
            // Example: initiative 120 and gauge 100 need 300 - 120 - 100 = 80 passes. A gauge
            // already past its mark still needs 1, since a pass always runs.
            int64_t needed = std::max<int64_t>(1, kGaugeFull - c->initiative - gauge);
            // Strict < keeps the earlier actor on a tie, which matches the scan order.
            if (needed < fewest) {
                fewest = needed;
                run.actor = actor;
            }
        }
    }
    // Nobody present and standing: the gauges stay as they were and actor stays -1.
    if (run.actor < 0)
        return run;
    run.passes = fewest;
    // Gauges saturate rather than overflow; a gauge that far out is ready on any pass anyway.
    for (int k = 0; k < kBattleSlots; ++k) {
        // Every gauge advances, empty and fallen slots included.
        sides.allyGauge[k] = Saturate(sides.allyGauge[k] + fewest);
        sides.enemyGauge[k] = Saturate(sides.enemyGauge[k] + fewest);
    }
    if (run.actor < kBattleSlots)
        sides.allyGauge[run.actor] = 0;
    else
        sides.enemyGauge[run.actor - kBattleSlots] = 0;
    return run;
}

bool IsVictory(const BattleSides& sides)
{
    return AllEmptyOrFallen(sides.monsters, sides.enemyDead);
}

bool IsDefeat(const BattleSides& sides)
{
    return AllEmptyOrFallen(sides.allies, sides.allyDead);
}

VictoryRewards ApplyVictory(const BattleSides& sides, GameState& state)
{
    int64_t exp = 0;
    int64_t gold = 0;
    for (const CharacterRecord* m : sides.monsters) {
        if (m) {
            exp += m->exp;
            gold += m->gold;
        }
    }
    // Both sums saturate, so huge table values cannot wrap to negative rewards.
    VictoryRewards rewards{Saturate(exp), Saturate(gold)};
    state.battleLost = 0;
    for (CharacterRecord* a : sides.allies)
        if (a)
            a->exp = Saturate(std::min<int64_t>(int64_t(a->exp) + rewards.exp, kExpCap));
    state.kingdomValues[0] = Saturate(int64_t(state.kingdomValues[0]) + rewards.gold);
    return rewards;
}

int LevelUpRuler(const GameState& state, unsigned passedOver)
{
    for (int r = 0; r < 3; ++r) {
        const CharacterRecord& c = state.characters[r];
        // A nextExp of 0 or less never qualifies.
        if ((passedOver & (1u << r)) == 0 && c.nextExp > 0 && c.exp >= c.nextExp)
            return r;
    }
    return -1;
}

std::string LevelUpLabel(const CharacterRecord& ruler)
{
    char label[kRecordNameBytes + 16];
    // A ruler at level 4 gives "<name>_5"; the +1 saturates at INT_MAX.
    std::snprintf(label, sizeof label, "%s_%d", ruler.name, Saturate(int64_t(ruler.level) + 1));
    return label;
}

void ApplyDefeat(const BattleSides& sides, GameState& state, int32_t inDungeon)
{
    state.battleLost = 1;
    // Outside the dungeon only the lost flag changes.
    if (inDungeon == 0)
        return;
    // Integer halving: 7 gold leaves 3.
    state.kingdomValues[0] /= 2;
    for (CharacterRecord* a : sides.allies)
        if (a)
            a->hp = a->maxHp;
}

int NextFall(BattleSides& sides)
{
    for (int k = 0; k < kBattleSlots; ++k) {
        for (int actor : {k, kBattleSlots + k}) {
            const CharacterRecord* c = sides.Combatant(actor);
            // One fall per call, so a caller loops until -1 to flag them all.
            if (c && c->hp <= 0 && !sides.Dead(actor)) {
                sides.Dead(actor) = true;
                return actor;
            }
        }
    }
    return -1;
}

std::string CombatantName(int actor)
{
    std::string name(actor < kBattleSlots ? "A" : "M");
    // Only the slot within its side counts: actor 5 gives "M1".
    name += char('0' + (actor & 3));
    return name;
}
