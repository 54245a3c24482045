/*
 * Checks the battle flow. RunGauges picks who acts next, ApplyVictory and ApplyDefeat settle the
 * end of a fight, LevelUpRuler picks a ruler to level up, and NextFall reports fallen combatants
 * one at a time. Each case places fixture records into BattleSides slots, allies 0-3 and monsters
 * 0-3. Actors and falls are reported as numbers 0-7, with monsters numbered 4 + slot. StartBattle
 * must come before RunGauges, because it is what sets the gauges and the dead flags that the runs
 * depend on.
 */
#include <gtest/gtest.h>

#include "BattleFixtures.h"
#include "battle/BattleFlow.h"
#include "data/GameState.h"

namespace {

// With equal agility of 100, both reach their turn after 200 passes. The ally wins the tie. Its
// gauge then starts again, so one further pass leaves it at 1 while the monster, still at 200,
// acts.
TEST(RunGauges, EqualInitiativeGoesToTheAllyThenTheMonsterNextPass)
{
    CharacterRecord ally = Combatant(10), monster = Combatant(10);
    SetStats(ally, 0, 0, 0, 100, 0, 0);
    SetStats(monster, 0, 0, 0, 100, 0, 0);
    BattleSides sides;
    sides.allies[0] = &ally;
    sides.monsters[0] = &monster;
    StartBattle(sides, 0);
    GaugeRun first = RunGauges(sides);
    EXPECT_EQ(first.actor, 0);
    EXPECT_EQ(first.passes, 200);
    EXPECT_EQ(sides.enemyGauge[0], 200);
    EXPECT_EQ(sides.allyGauge[1], 200) << "empty slots' gauges run too";
    GaugeRun second = RunGauges(sides);
    EXPECT_EQ(second.actor, 4);
    EXPECT_EQ(second.passes, 1);
    EXPECT_EQ(sides.allyGauge[0], 1);
}

// On one running clock, m3 acts at pass 200 and a1 at 240. m1 loses the tie with a1 at 240 and
// acts at 241. m3 acts again at 400 and a1 at 480, so each actor repeats after the same number of
// passes it first needed. The fallen ally with agility 250 would otherwise have acted first.
TEST(RunGauges, OrderSkipsFallenAndEmptySlots)
{
    CharacterRecord fast = Combatant(0), a1 = Combatant(10), m1 = Combatant(10), m3 = Combatant(10);
    SetStats(fast, 0, 0, 0, 250, 0, 0);
    SetStats(a1, 0, 0, 0, 60, 0, 0);
    SetStats(m1, 0, 0, 0, 60, 0, 0);
    SetStats(m3, 0, 0, 0, 100, 0, 0);
    BattleSides sides;
    sides.allies[0] = &fast; // fallen from the start
    sides.allies[1] = &a1;
    sides.monsters[1] = &m1;
    sides.monsters[3] = &m3;
    StartBattle(sides, 0);
    EXPECT_TRUE(sides.allyDead[0]);
    const int expectedActors[] = {7, 1, 5, 7, 1};
    const int64_t expectedPasses[] = {200, 40, 1, 159, 80};
    for (int i = 0; i < 5; ++i) {
        GaugeRun run = RunGauges(sides);
        EXPECT_EQ(run.actor, expectedActors[i]) << i;
        EXPECT_EQ(run.passes, expectedPasses[i]) << i;
    }
}

// With no combatants in any slot, RunGauges reports actor -1.
TEST(RunGauges, NobodyToActGivesNoActor)
{
    BattleSides sides;
    EXPECT_EQ(RunGauges(sides).actor, -1);
}

// The exp is summed over the defeated monsters (40 + 60 = 100) and given to every non-empty ally
// slot, the fallen one included. It is capped at 9999, so 9950 + 100 stops there. Gold (10 + 5) is
// added to kingdomValues[0], giving 100 + 15 = 115, and the earlier loss flag is cleared.
TEST(BattleEnd, VictoryRewardsEveryNonEmptyAllySlot)
{
    GameState state;
    state.kingdomValues[0] = 100;
    CharacterRecord a0 = Combatant(10), fallen = Combatant(0), capped = Combatant(10);
    a0.exp = 5;
    fallen.exp = 0;
    capped.exp = 9950;
    CharacterRecord m0 = Combatant(0), m2 = Combatant(0);
    m0.exp = 40;
    m0.gold = 10;
    m2.exp = 60;
    m2.gold = 5;
    BattleSides sides;
    sides.allies[0] = &a0;
    sides.allies[1] = &fallen;
    sides.allies[3] = &capped;
    sides.monsters[0] = &m0;
    sides.monsters[2] = &m2;
    sides.enemyDead[0] = sides.enemyDead[2] = true;
    ASSERT_TRUE(IsVictory(sides));
    state.battleLost = 1;
    VictoryRewards r = ApplyVictory(sides, state);
    EXPECT_EQ(r.exp, 100);
    EXPECT_EQ(r.gold, 15);
    EXPECT_EQ(a0.exp, 105);
    EXPECT_EQ(fallen.exp, 100);
    EXPECT_EQ(capped.exp, 9999);
    EXPECT_EQ(state.kingdomValues[0], 115);
    EXPECT_EQ(state.battleLost, 0);
}

// The same record in two monster slots pays out twice: exp 7 * 2 = 14 and gold 3 * 2 = 6.
// ApplyVictory is called here without IsVictory being checked or dead flags being set.
TEST(BattleEnd, SharedMonsterRowCountsOncePerSlot)
{
    GameState state;
    state.kingdomValues[0] = 0;
    CharacterRecord a0 = Combatant(10), m = Combatant(0);
    a0.exp = 0;
    m.exp = 7;
    m.gold = 3;
    BattleSides sides;
    sides.allies[0] = &a0;
    sides.monsters[0] = sides.monsters[1] = &m;
    VictoryRewards r = ApplyVictory(sides, state);
    EXPECT_EQ(r.exp, 14);
    EXPECT_EQ(state.kingdomValues[0], 6);
}

// Only the first three characters are set up here. The ruler chosen is the first whose exp has
// reached nextExp: 299 of 300 does not qualify and exactly 300 does. The label is the name, an
// underscore and the next level, so level 4 gives "Rowan_5".
TEST(BattleEnd, LevelUpPicksTheFirstQualifyingRuler)
{
    GameState state;
    for (int r = 0; r < 3; ++r) {
        state.characters[r].nextExp = 300;
        state.characters[r].exp = 0;
    }
    EXPECT_EQ(LevelUpRuler(state), -1);
    state.characters[2].exp = 500;
    state.characters[2].level = 4;
    state.characters[2].SetName("Rowan");
    state.characters[1].exp = 299;
    EXPECT_EQ(LevelUpRuler(state), 2);
    EXPECT_EQ(LevelUpLabel(state.characters[2]), "Rowan_5");
    state.characters[0].exp = 300;
    EXPECT_EQ(LevelUpRuler(state), 0);
    state.characters[0].nextExp = 0;
    EXPECT_EQ(LevelUpRuler(state), 2) << "nextExp 0 never levels up";
}

// Gold is halved only in the dungeon, rounding down (1001 to 500), and there each ally slot is
// refilled to its maxHp, including a2, which still had 5 hp. Outside the dungeon only the loss
// flag changes.
TEST(BattleEnd, DefeatHalvesGoldAndHealsOnlyInTheDungeon)
{
    for (int32_t dungeon : {0, 1}) {
        GameState state;
        state.kingdomValues[0] = 1001;
        CharacterRecord a0 = Combatant(0, 80), a2 = Combatant(5, 90);
        BattleSides sides;
        sides.allies[0] = &a0;
        sides.allies[2] = &a2;
        sides.allyDead[0] = sides.allyDead[2] = true;
        ASSERT_TRUE(IsDefeat(sides));
        ApplyDefeat(sides, state, dungeon);
        EXPECT_EQ(state.battleLost, 1);
        EXPECT_EQ(state.kingdomValues[0], dungeon ? 500 : 1001);
        EXPECT_EQ(a0.hp, dungeon ? 80 : 0);
        EXPECT_EQ(a2.hp, dungeon ? 90 : 5);
    }
}

// Falls are found by slot index, and within one index the ally is checked before the monster. So
// monster slot 0 (reported as 4) comes before ally slot 1, and negative hp counts as fallen. Each
// call marks one dead flag, and -1 means nothing is left to report.
TEST(NextFall, OneAtATimeAllyBeforeMonsterBySlot)
{
    CharacterRecord a1 = Combatant(0), a0 = Combatant(10), m0 = Combatant(-3), m2 = Combatant(0);
    BattleSides sides;
    sides.allies[0] = &a0;
    sides.allies[1] = &a1;
    sides.monsters[0] = &m0;
    sides.monsters[2] = &m2;
    EXPECT_EQ(NextFall(sides), 4);
    EXPECT_EQ(NextFall(sides), 1);
    EXPECT_EQ(NextFall(sides), 6);
    EXPECT_EQ(NextFall(sides), -1);
    EXPECT_TRUE(sides.enemyDead[0] && sides.allyDead[1] && sides.enemyDead[2]);
    EXPECT_FALSE(sides.allyDead[0]);
}

} // namespace
