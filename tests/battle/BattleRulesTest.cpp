/*
 * Checks the battle rules one formula at a time, with every roll pinned. ResolveAction is given
 * the acting record, a command, the actor's side and the opposing side as arrays of four pointers,
 * the actor's slot, a dungeon flag, a target slot and a seeded GameRandom. It fills a HitList that
 * is applied later, so most tests inspect the hits and not the victims. Other tests cover
 * TakeDamage, PrepareCombatant, SetInitiative, CanUseSkill and RollMonsterCommand. The troop,
 * weapon and accessory tables are global, so tests swap them in and restore them afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "BattleFixtures.h"
#include "battle/BattleRules.h"

namespace {

// Seeds whose first two draws are d (as rand() % 10) and r (as rand() % 100): the damage roll
// and the critical roll of a hit on a chosen target.
uint32_t SeedForRolls(int d, int r)
{
    // && stops after a failed first draw, which is harmless here because each seed gets a fresh
    // generator. If no seed below one million fits, SeedWhere returns 0.
    return SeedWhere([&](GameRandom& g) { return g.Next() % 10 == d && g.Next() % 100 == r; });
}

// Null entries are empty slots. The same struct serves a monster's turn too, with the monsters as
// allies.
struct Sides {
    CharacterRecord* allies[4] = {};
    CharacterRecord* foes[4] = {};
};

// The worked rule is roll + curAttack - defence, so a plain hit is 7 + 50 - 20 = 37. A critical
// needs roll r below the base critical and adds (curAttack - r) / 2, so 0 + 30 + 47 / 2 = 53. A
// negative sum becomes 1 (0 + 15 - 20), but an exact 0 stays 0.
TEST(DamageRule, AttackAgainstDefenceWithRollsAndCriticals)
{
    struct Case {
        const char* what;
        int32_t curAttack, critical, curCritical, foeDefence;
        int d, r;
        int32_t expected;
    } cases[] = {
        {"plain hit", 50, 0, 0, 20, 7, 50, 37},
        {"critical adds (curAttack - r) / 2", 50, 10, 10, 20, 0, 3, 30 + 23},
        {"roll equal to critical misses", 50, 10, 10, 20, 4, 10, 34},
        {"critical chance is the base value", 50, 10, 0, 20, 0, 3, 53},
        {"current critical alone does not crit", 50, 0, 50, 20, 0, 3, 30},
        {"negative sum becomes 1", 15, 0, 0, 20, 0, 99, 1},
        {"zero stays zero", 20, 0, 0, 20, 0, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterRecord user = Combatant(100);
        SetStats(user, 0, 0, 0, 0, 0, c.critical);
        user.curAttack = c.curAttack;
        user.curCritical = c.curCritical;
        CharacterRecord foe = Combatant(100);
        SetStats(foe, 0, c.foeDefence, 0, 0, 0, 0);
        Sides s;
        s.allies[0] = &user;
        s.foes[1] = &foe;
        GameRandom random;
        // The seed fixes the first draw as the damage roll d and the second as the critical roll
        // r.
        random.Seed(SeedForRolls(c.d, c.r));
        HitList hits;
        ResolveAction(user, kCommandAttack, s.allies, s.foes, 0, 0, 1, hits, random);
        ASSERT_EQ(hits.count, 1);
        EXPECT_EQ(hits.value[0], c.expected);
        EXPECT_EQ(hits.victim[0], &foe);
        EXPECT_EQ(hits.from[0], (HitPoint{20, 20}));
        EXPECT_EQ(hits.to[0], (HitPoint{660, 160}));
        EXPECT_EQ(foe.hp, 100) << "damage is dealt when the hit arrives";
    }
}

// No seed is set, so the rolls come from the generator's starting state. With no critical chance,
// 300 hits must show every value 50 - 20 + d for d from 0 to 9, and nothing else.
TEST(DamageRule, PlainAttackSpansThirtyToThirtyNine)
{
    CharacterRecord user = Combatant(100);
    SetStats(user, 50, 0, 0, 0, 0, 0);
    CharacterRecord foe = Combatant(100);
    SetStats(foe, 0, 20, 0, 0, 0, 0);
    Sides s;
    s.allies[0] = &user;
    s.foes[0] = &foe;
    std::set<int32_t> seen;
    GameRandom random;
    for (int i = 0; i < 300; ++i) {
        HitList hits;
        ResolveAction(user, kCommandAttack, s.allies, s.foes, 0, 0, -1, hits, random);
        ASSERT_EQ(hits.count, 1);
        seen.insert(hits.value[0]);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
}

// A troop bonus is the troop count times the row value over 10. Ten troops give 10 * 30 / 10 = 30
// attack and 20 agility, and five give 5 * 40 / 10 = 20 defence. Outside the dungeon the hit is
// therefore 4 + 80 - 40 = 44, and the initiative is 100 + 20.
TEST(DamageRule, TroopBonusesApplyOnlyOutsideTheDungeon)
{
    TroopTable troops({TroopRow(5, 30, 40, 0, 20, 0)});
    for (int32_t dungeon : {0, 1}) {
        SCOPED_TRACE(dungeon);
        CharacterRecord user = Combatant(100);
        SetStats(user, 50, 0, 0, 100, 0, 0);
        user.troopType = 0;
        user.troopCount = 10; // +30 attack, +20 agility
        CharacterRecord foe = Combatant(100);
        SetStats(foe, 0, 20, 0, 0, 0, 0);
        foe.troopType = 0;
        foe.troopCount = 5; // +20 defence
        PrepareCombatant(user, dungeon);
        EXPECT_EQ(user.initiative, dungeon ? 100 : 120);
        Sides s;
        s.allies[0] = &user;
        s.foes[0] = &foe;
        GameRandom random;
        random.Seed(SeedForRolls(4, 99));
        HitList hits;
        ResolveAction(user, kCommandAttack, s.allies, s.foes, 0, dungeon, 0, hits, random);
        ASSERT_EQ(hits.count, 1);
        EXPECT_EQ(hits.value[0], dungeon ? 34 : 34 + 30 - 20);
        EXPECT_EQ(user.inDungeon, dungeon);
    }
}

// The defend command adds 50 to curDefence (10 to 60) through buff slot 0, with 1 turn and kind 2.
// It also empties the hit list, which here started with a count of 3. The first StartTurn gives
// the 50 back and clears the slot, and the second finds nothing to undo.
TEST(ResolveAction, DefenceRaisesUntilTheUsersNextTurn)
{
    CharacterRecord user = Combatant(100);
    SetStats(user, 0, 10, 0, 0, 0, 0);
    Sides s;
    s.allies[2] = &user;
    GameRandom random;
    HitList hits;
    hits.count = 3;
    ResolveAction(user, kCommandDefence, s.allies, s.foes, 2, 0, -1, hits, random);
    EXPECT_EQ(hits.count, 0);
    EXPECT_EQ(hits.done, 1);
    EXPECT_EQ(user.curDefence, 60);
    EXPECT_EQ(user.buffTurns[0], 1);
    EXPECT_EQ(user.buffKind[0], 2);
    StartTurn(user);
    EXPECT_EQ(user.curDefence, 10);
    EXPECT_EQ(user.buffKind[0], 0);
    EXPECT_EQ(user.buffAmount[0], 0);
    StartTurn(user);
    EXPECT_EQ(user.curDefence, 10);
}

// The item heals 100, capped at maxHp, so 950 goes to 1000. An ally at 0 hp is not healed, and
// healing produces no hits.
TEST(ResolveAction, HealingItemNeedsALivingAllyAndStopsAtMaximum)
{
    struct Case {
        int32_t hp;
        int32_t expected;
    } cases[] = {{950, 1000}, {1000, 1000}, {0, 0}, {1, 101}};
    for (const Case& c : cases) {
        CharacterRecord user = Combatant(100);
        CharacterRecord ally = Combatant(c.hp, 1000);
        Sides s;
        s.allies[0] = &user;
        s.allies[1] = &ally;
        GameRandom random;
        HitList hits;
        ResolveAction(user, kCommandItem1, s.allies, s.foes, 0, 0, 1, hits, random);
        EXPECT_EQ(ally.hp, c.expected) << c.hp;
        EXPECT_EQ(hits.count, 0);
    }
}

// The expected value is the roll, less the victim's magic defence, plus 10 plus the user's magic
// of 40 (30 + 5 * 20 / 10). m2's defence is 8 + 10 * 3 / 10 = 11. probe replays the same
// generator, one damage roll and one critical roll per victim, in slot order. The fallen monster
// in slot 1 is skipped, so the squares are 4 + slot.
TEST(ResolveAction, MagicItemHitsEveryLivingMonsterTogether)
{
    TroopTable troops({TroopRow(5, 0, 0, 3, 0, 20)});
    CharacterRecord user = Combatant(100);
    SetStats(user, 99, 0, 0, 0, 30, 0);
    user.troopType = 0;
    user.troopCount = 5; // +10 magic
    CharacterRecord m0 = Combatant(50), fallen = Combatant(0), m2 = Combatant(50), m3 = Combatant(50);
    SetStats(m0, 0, 90, 5, 0, 0, 0);
    SetStats(m2, 0, 90, 8, 0, 0, 0);
    m2.troopType = 0;
    m2.troopCount = 10; // +3 magic defence
    Sides s;
    s.allies[3] = &user;
    s.foes[0] = &m0;
    s.foes[1] = &fallen;
    s.foes[2] = &m2;
    s.foes[3] = &m3;
    GameRandom random;
    random.Seed(77);
    GameRandom probe = random;
    HitList hits;
    ResolveAction(user, kCommandItem1 + 2, s.allies, s.foes, 3, 0, -1, hits, random);
    ASSERT_EQ(hits.count, 3);
    EXPECT_EQ(hits.mode, HitList::kHitsTogether);
    const int32_t defence[] = {5, 11, 0};
    const int32_t square[] = {4, 6, 7};
    CharacterRecord* victim[] = {&m0, &m2, &m3};
    for (int i = 0; i < 3; ++i) {
        int d = probe.Next() % 10;
        probe.Next(); // critical roll, never under critical 0
        EXPECT_EQ(hits.value[i], d - defence[i] + 10 + 40) << i;
        EXPECT_EQ(hits.toSquare[i], square[i]);
        EXPECT_EQ(hits.victim[i], victim[i]);
        EXPECT_EQ(hits.from[i], (HitPoint{20, 440}));
    }
}

// One skill in slot 0 of a combatant, from a table the case owns.
struct SkilledUser {
    std::vector<SkillRecord> table;
    CharacterRecord c = Combatant(100);
    explicit SkilledUser(const SkillRecord& s, int slot = 0) : table{s}
    {
        c.skillTable = &table;
        // Every slot is emptied first so that only the chosen slot maps to table row 0.
        for (int32_t& k : c.skills)
            k = -1;
        c.skills[slot] = 0;
        c.skillEnabled[slot] = 1;
    }
};

TEST(DamageRule, EffectsChangeDefenceAndAmount)
{
    TroopTable troops({TroopRow(5, 20, 0, 0, 0, 0)});
    // curAttack 40 + troops 5*20/10 = L 50; curMagic 20 with no magic bonus; foe defence 15,
    // magic defence 4; rolls d = 3, no critical.
    struct Case {
        const char* what;
        SkillRecord skill;
        int32_t expected;
    } cases[] = {
        {"damage adds power", Skill(0, 0, 0, 0, 7), 3 - 15 + 7 + 50},
        {"magic uses magic and magic defence", Skill(0, 0, 1, 0, 7), 3 - 4 + 7 + 20},
        {"effect 7 ignores defence", Skill(7, 0, 0, 0, 7), 3 + 7 + 50},
        {"effect 8 has no power bonus", Skill(8, 0, 0, 0, 7), 3 - 15 + 50},
        {"effect 10 multiplies L before troops", Skill(10, 0, 0, 0, 3), 3 - 15 + 2 * 40 + 50},
        {"effect 10 never goes below 0", Skill(10, 0, 0, 0, 0), 3 - 15 + 0 + 50},
    };
    // The seed is found once, outside the loop. Every case then repeats the same rolls, so only
    // the skill changes between cases.
    const uint32_t seed = SeedForRolls(3, 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkilledUser user(c.skill);
        SetStats(user.c, 40, 0, 0, 0, 20, 0);
        user.c.troopType = 0;
        user.c.troopCount = 5;
        CharacterRecord foe = Combatant(100);
        SetStats(foe, 0, 15, 4, 0, 0, 0);
        Sides s;
        s.allies[0] = &user.c;
        s.foes[0] = &foe;
        GameRandom random;
        random.Seed(seed);
        HitList hits;
        // In the effect 10 cases, power 3 adds 2 * 40 = 80 to the sum, while power 0 adds nothing
        // instead of taking away.
        ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 0, 0, 0, hits, random);
        ASSERT_EQ(hits.count, 1);
        EXPECT_EQ(hits.value[0], c.expected);
    }
}

// Effect 9 lowers the target's agility by the power, but not below 0, and stores what it took as a
// negative amount. Agility 20 with power 30 goes to 0 and stores -20, while 50 goes to 20 and
// stores -30. The lowering survives one StartTurn, and the second gives back exactly the stored
// amount.
TEST(ResolveAction, LoweredAgilityComesBackExactlyAtExpiry)
{
    struct Case {
        int32_t agility, power, lowered, stored;
    } cases[] = {{20, 30, 0, -20}, {50, 30, 20, -30}};
    for (const Case& c : cases) {
        SkilledUser user(Skill(9, 0, 2, 0, c.power));
        CharacterRecord foe = Combatant(100);
        SetStats(foe, 0, 0, 0, c.agility, 0, 0);
        Sides s;
        s.allies[0] = &user.c;
        s.foes[0] = &foe;
        GameRandom random;
        HitList hits;
        ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 0, 0, 0, hits, random);
        EXPECT_EQ(foe.curAgility, c.lowered);
        EXPECT_EQ(foe.buffAmount[0], c.stored);
        EXPECT_EQ(foe.buffKind[0], 4);
        StartTurn(foe);
        EXPECT_EQ(foe.curAgility, c.lowered);
        StartTurn(foe);
        EXPECT_EQ(foe.curAgility, c.agility);
    }
}

TEST(ResolveAction, BuffGoesToTheFirstFreeSlotAndNeedsOne)
{
    CharacterRecord user = Combatant(100);
    SetStats(user, 0, 10, 0, 0, 0, 0);
    for (int i = 0; i < kCharacterBuffs; ++i)
        user.buffTurns[i] = i == 7 ? 0 : 3;
    Sides s;
    s.allies[0] = &user;
    GameRandom random;
    HitList hits;
    ResolveAction(user, kCommandDefence, s.allies, s.foes, 0, 0, -1, hits, random);
    EXPECT_EQ(user.buffTurns[7], 1);
    EXPECT_EQ(user.curDefence, 60);
    ResolveAction(user, kCommandDefence, s.allies, s.foes, 0, 0, -1, hits, random);
    EXPECT_EQ(user.curDefence, 60) << "all 40 slots in use: nothing applied";
}

// Mode 5 makes one random pass per point of power, so power 12 gives 12 passes but only 10 hits.
// Mode 3 gives one hit per living foe, which is two here. The drain takes the power from each
// foe's mp, so a falls from 5 to 0 and b from 50 to 43. The drain hit shows 7 with no victim, and
// squares 5 and 7 are foe slots 1 and 3.
TEST(ResolveAction, TargetModesAndTheTenHitLimit)
{
    struct Case {
        const char* what;
        SkillRecord skill;
        bool foesAlive;
        int hits;
    } cases[] = {
        {"random hits stop at ten", Skill(0, 5, 0, 0, 12), true, 10},
        {"random hits need a living foe", Skill(0, 5, 0, 0, 3), false, 0},
        {"every foe needs a living foe", Skill(0, 3, 0, 0, 3), false, 0},
        {"single target with no living foe", Skill(0, 0, 0, 0, 3), false, 0},
        {"mp drain shows its amount", Skill(6, 3, 0, 0, 7), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkilledUser user(c.skill);
        CharacterRecord a = Combatant(c.foesAlive ? 10 : 0), b = Combatant(c.foesAlive ? 10 : 0);
        a.mp = 5;
        b.mp = 50;
        Sides s;
        s.allies[0] = &user.c;
        s.foes[1] = &a;
        s.foes[3] = &b;
        GameRandom random;
        HitList hits;
        ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 0, 0, -1, hits, random);
        ASSERT_EQ(hits.count, c.hits);
        for (int i = 0; i < hits.count; ++i)
            EXPECT_TRUE(hits.toSquare[i] == 5 || hits.toSquare[i] == 7) << "only living foes are drawn";
        if (c.skill.effect == 6) {
            EXPECT_EQ(a.mp, 0);
            EXPECT_EQ(b.mp, 43);
            EXPECT_EQ(hits.value[0], 7);
            EXPECT_EQ(hits.victim[0], nullptr);
        }
    }
}

// A random-foes skill makes as many passes as its power; at INT_MAX the action still ends, having
// done all it can, and its sums stop at the ends of the range instead of wrapping.
TEST(ResolveAction, RandomFoesSkillOfIntMaxPowerEndsWithWhatItCanDo)
{
    struct Case {
        const char* what;
        int32_t effect;
        // The arrays are passed by reference so the check reads the very records the action
        // changed.
        std::function<void(const HitList&, CharacterRecord (&)[2], CharacterRecord (&)[2])> check;
    } cases[] = {
        {"damage keeps ten hits of the strongest blow", 0,
         [](const HitList& hits, CharacterRecord(&)[2], CharacterRecord(&)[2]) {
             ASSERT_EQ(hits.count, kMaxHits);
             for (int i = 0; i < hits.count; ++i)
                 EXPECT_EQ(hits.value[i], INT32_MAX) << i;
         }},
        {"healing fills up to the maximum", 1,
         [](const HitList&, CharacterRecord(&allies)[2], CharacterRecord(&)[2]) {
             for (const CharacterRecord& a : allies)
                 EXPECT_EQ(a.hp, a.maxHp);
         }},
        {"raising fills every buff slot and keeps what it added", 3,
         [](const HitList&, CharacterRecord(&allies)[2], CharacterRecord(&)[2]) {
             for (const CharacterRecord& a : allies) {
                 EXPECT_EQ(a.curDefence, INT32_MAX);
                 int64_t added = 0;
                 for (int i = 0; i < kCharacterBuffs; ++i) {
                     EXPECT_EQ(a.buffTurns[i], 2) << i;
                     added += a.buffAmount[i];
                 }
                 EXPECT_EQ(added, INT32_MAX - 10) << "the expiry gives back what was added";
             }
         }},
        {"draining empties the foes", 6,
         [](const HitList& hits, CharacterRecord(&)[2], CharacterRecord(&foes)[2]) {
             EXPECT_EQ(hits.count, kMaxHits);
             for (const CharacterRecord& f : foes)
                 EXPECT_EQ(f.mp, 0);
         }},
        {"lowering takes all the agility there is", 9,
         [](const HitList&, CharacterRecord(&)[2], CharacterRecord(&foes)[2]) {
             for (const CharacterRecord& f : foes)
                 EXPECT_EQ(f.curAgility, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With power INT32_MAX the loops run close to two billion passes, so this case depends on
        // ResolveAction ending them once nothing more can change.
        SkilledUser user(Skill(c.effect, 5, 2, 0, INT32_MAX));
        CharacterRecord allies[2] = {Combatant(5), Combatant(5)};
        CharacterRecord foes[2] = {Combatant(10), Combatant(10)};
        for (CharacterRecord& a : allies)
            SetStats(a, 0, 10, 0, 0, 0, 0);
        for (CharacterRecord& f : foes) {
            SetStats(f, 0, 0, 0, 70, 0, 0);
            f.mp = 900;
        }
        Sides s;
        s.allies[0] = &allies[0];
        s.allies[1] = &allies[1];
        s.foes[0] = &foes[0];
        s.foes[1] = &foes[1];
        GameRandom random;
        random.Seed(3);
        HitList hits;
        ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 2, 0, -1, hits, random);
        c.check(hits, allies, foes);
    }
}

// Hits past the tenth are dropped, but their passes still draw a slot, a roll and a critical
// roll each, so every later number of the fight stays where the game has it.
TEST(ResolveAction, DroppedHitsStillDrawTheirNumbers)
{
    SkilledUser user(Skill(0, 5, 0, 0, 12));
    CharacterRecord foe[4] = {Combatant(10), Combatant(10), Combatant(10), Combatant(10)};
    Sides s;
    s.allies[0] = &user.c;
    for (int k = 0; k < 4; ++k)
        s.foes[k] = &foe[k];
    GameRandom random, expected;
    random.Seed(7);
    expected.Seed(7);
    for (int i = 0; i < 12 * 3; ++i)
        expected.Next();
    HitList hits;
    ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 0, 0, -1, hits, random);
    EXPECT_EQ(hits.count, 10);
    EXPECT_EQ(random.State(), expected.State());
}

TEST(ResolveAction, MonsterHitsFlyToTheAllySquares)
{
    CharacterRecord monster = Combatant(100);
    SetStats(monster, 10, 0, 0, 0, 0, 0);
    CharacterRecord ally = Combatant(100);
    Sides s; // from the monster's side: its allies are the monsters
    s.allies[2] = &monster;
    s.foes[1] = &ally;
    GameRandom random;
    HitList hits;
    // The user slot is given through MonsterSlot, and the hit goes to ally square 1, the foe's own
    // slot number. The from and to points are mirrored compared with an ally's attack.
    ResolveAction(monster, kCommandAttack, s.allies, s.foes, MonsterSlot(2), 0, -1, hits, random);
    ASSERT_EQ(hits.count, 1);
    EXPECT_EQ(hits.toSquare[0], 1);
    EXPECT_EQ(hits.from[0], (HitPoint{660, 300}));
    EXPECT_EQ(hits.to[0], (HitPoint{20, 160}));
}

TEST(ResolveAction, SkillCostsAndUseCount)
{
    // This skill sits in slot 2 with an mp cost of 4, an hp cost of 30 and a limit of 3 uses. The
    // mp falls from 10 to 6, and the hp cost takes all 30 hp.
    SkilledUser limited(Skill(8, 2, 0, 0, 0, 4, 30, 3), 2);
    limited.c.mp = 10;
    limited.c.hp = 30;
    Sides s;
    s.allies[0] = &limited.c;
    GameRandom random;
    HitList hits;
    ResolveAction(limited.c, kCommandSkill1 + 2, s.allies, s.foes, 0, 0, -1, hits, random);
    EXPECT_EQ(limited.c.skillUses[2], 1);
    EXPECT_EQ(limited.c.mp, 6);
    EXPECT_EQ(limited.c.hp, 0) << "hp cost equal to hp: the user falls after its action";

    // With a use limit of -1, the use count is not kept at all.
    SkilledUser unlimited(Skill(8, 2, 0, 0, 0, 0, 0, -1));
    ResolveAction(unlimited.c, kCommandSkill1, s.allies, s.foes, 0, 0, -1, hits, random);
    EXPECT_EQ(unlimited.c.skillUses[0], 0);
}

TEST(ResolveAction, SkillRowOutsideItsTableDoesNothing)
{
    SkilledUser user(Skill(0, 0, 0, 0, 0));
    // Row 4 is past the one-row table, so the action does nothing and draws no rolls.
    user.c.skills[0] = 4;
    SetStats(user.c, 80, 0, 0, 0, 0, 0);
    CharacterRecord foe = Combatant(100);
    Sides s;
    s.allies[0] = &user.c;
    s.foes[0] = &foe;
    GameRandom random;
    HitList hits;
    ResolveAction(user.c, kCommandSkill1, s.allies, s.foes, 0, 0, 0, hits, random);
    EXPECT_EQ(hits.count, 0);
    // 1 is the state that an unseeded generator with no draws reports in this test.
    EXPECT_EQ(random.State(), 1u) << "no rolls drawn";
}

// Each case breaks at most one rule at a time. The rules are: uses must stay below a positive
// limit, while limits 0 and -1 mean unlimited; mp must cover the mp cost; hp may equal the hp cost
// but not be less; the slot must be enabled; and k must be below 7.
TEST(CanUseSkill, LimitsOfUsesMpAndHp)
{
    struct Case {
        const char* what;
        int32_t mpCost, hpCost, useLimit, uses, mp, hp, enabled;
        int k;
        bool expected;
    } cases[] = {
        {"three uses of three", 0, 0, 3, 3, 0, 10, 1, 2, false},
        {"two uses of three", 0, 0, 3, 2, 0, 10, 1, 2, true},
        {"limit 0 is unlimited", 0, 0, 0, 99, 0, 10, 1, 2, true},
        {"mp one short", 12, 0, -1, 0, 11, 10, 1, 2, false},
        {"mp exact", 12, 0, -1, 0, 12, 10, 1, 2, true},
        {"hp cost equal to hp", 0, 10, -1, 0, 0, 10, 1, 2, true},
        {"hp cost above hp", 0, 11, -1, 0, 0, 10, 1, 2, false},
        {"slot disabled", 0, 0, -1, 0, 0, 10, 0, 2, false},
        {"slot past the seventh", 0, 0, -1, 0, 0, 10, 1, 7, false},
    };
    for (const Case& c : cases) {
        SkilledUser user(Skill(0, 0, 0, 0, 0, c.mpCost, c.hpCost, c.useLimit), 2);
        user.c.skillUses[2] = c.uses;
        user.c.skillEnabled[2] = c.enabled;
        user.c.mp = c.mp;
        user.c.hp = c.hp;
        EXPECT_EQ(CanUseSkill(user.c, c.k), c.expected) << c.what;
    }
}

TEST(TakeDamage, TroopsAbsorbFirstOutsideTheDungeon)
{
    // Row 0 gives each troop 5 hp, and row 1 gives 0. Troops die whole: 23 kills four troops (20)
    // and the leftover 3 is lost, while 60 kills all ten (50) and 10 reaches hp. In the dungeon,
    // with a 0-hp row, with a row outside the table, or with no troops, all damage goes to hp,
    // which never falls below 0.
    TroopTable troops({TroopRow(5, 0, 0, 0, 0, 0), TroopRow(0, 0, 0, 0, 0, 0)});
    struct Case {
        const char* what;
        int32_t troopType, troopCount, inDungeon, amount;
        int32_t troopsLeft, hpLeft;
    } cases[] = {
        {"23 kills four troops and no hp", 0, 10, 0, 23, 6, 100},
        {"60 kills all ten and takes 10 hp", 0, 10, 0, 60, 0, 90},
        {"exactly the troops' total", 0, 10, 0, 50, 0, 100},
        {"in the dungeon troops stay", 0, 10, 1, 23, 10, 77},
        {"troop row with no hp absorbs nothing", 1, 10, 0, 23, 10, 77},
        {"troop row past the table", 5, 10, 0, 23, 10, 77},
        {"no troops", 0, 0, 0, 23, 0, 77},
        {"hp stops at 0", -1, 0, 0, 150, 0, 0},
    };
    for (const Case& c : cases) {
        CharacterRecord v = Combatant(100);
        v.troopType = c.troopType;
        v.troopCount = c.troopCount;
        v.inDungeon = c.inDungeon;
        TakeDamage(v, c.amount);
        EXPECT_EQ(v.troopCount, c.troopsLeft) << c.what;
        EXPECT_EQ(v.hp, c.hpLeft) << c.what;
    }
}

TEST(PrepareCombatant, EquipmentAndFreshBuffs)
{
    // The global tables are saved because the test replaces them. They are restored by hand at the
    // end.
    std::vector<UnitRecord> savedWeapons = g_weapons, savedAccessories = g_accessories;
    UnitRecord sword, ring;
    sword.Set("W", 0, 0, 7, 1, 2, 3, 4, 5, 6, 0, 0);
    ring.Set("R", 0, 0, 10, 10, 10, 10, 10, 10, 10, 0, 0);
    // Equipment numbers count from 1 and 0 means none: weapon 2 is the sword and accessory 1 is
    // the ring. Numbers past the table, such as 9 and 2, add nothing.
    g_weapons = {UnitRecord(), sword};
    g_accessories = {ring};
    struct Case {
        int32_t weapon, accessory, attack, agility;
    } cases[] = {{2, 1, 20 + 7 + 10, 5 + 3 + 10}, {0, 0, 20, 5}, {9, 2, 20, 5}};
    for (const Case& c : cases) {
        CharacterRecord ally = Combatant(100);
        SetStats(ally, 20, 0, 0, 5, 0, 0);
        ally.curAttack = 999;
        ally.buffTurns[3] = 2;
        ally.buffKind[3] = 1;
        ally.weapon = c.weapon;
        ally.accessory = c.accessory;
        // The stats start again from the base values, so curAttack 999 is overwritten: attack 20 +
        // 7 + 10 = 37 and agility 5 + 3 + 10 = 18. The initiative takes the new agility, and slot
        // 3's buff is cleared.
        PrepareCombatant(ally, 0);
        EXPECT_EQ(ally.curAttack, c.attack);
        EXPECT_EQ(ally.curAgility, c.agility);
        EXPECT_EQ(ally.initiative, c.agility);
        EXPECT_EQ(ally.buffTurns[3], 0);
        EXPECT_EQ(ally.buffKind[3], 0);
    }
    g_weapons = savedWeapons;
    g_accessories = savedAccessories;
}

TEST(SetInitiative, AgilityLessDelayPlusTroopsLeft)
{
    TroopTable troops({TroopRow(5, 0, 0, 0, 20, 0)});
    struct Case {
        int32_t troopCount, inDungeon, expected;
    } cases[] = {{0, 0, 60}, {10, 0, 80}, {10, 1, 60}};
    for (const Case& c : cases) {
        SkilledUser user(Skill(8, 2, 0, 40, 0));
        user.c.curAgility = 100;
        user.c.troopType = 0;
        user.c.troopCount = c.troopCount;
        SetInitiative(user.c, kCommandSkill1, c.inDungeon);
        EXPECT_EQ(user.c.initiative, c.expected);
    }
}

// Only slot 2 holds a skill; the others are enabled but hold -1. Roll 5 gives command 5 only while
// slot 2 is enabled, and falls back to attack otherwise, as rolls 2 and 10 do. Roll 1 is the only
// roll in this table that picks defend.
TEST(RollMonsterCommand, RollsOfElevenPickTheCommand)
{
    struct Case {
        int roll;
        bool slotUsable;
        int32_t expected;
    } cases[] = {
        {0, true, kCommandAttack}, {1, true, kCommandDefence}, {2, true, kCommandAttack},
        {5, true, 5},              {5, false, kCommandAttack}, {10, true, kCommandAttack},
    };
    for (const Case& c : cases) {
        SkilledUser monster(Skill(0, 0, 0, 0, 0, 0, 0, -1), 2);
        monster.c.skillEnabled[2] = c.slotUsable ? 1 : 0;
        for (int k : {0, 1, 3, 4, 5, 6})
            monster.c.skillEnabled[k] = 1;
        GameRandom random;
        random.Seed(SeedWhere([&](GameRandom& g) { return g.Next() % 11 == c.roll; }));
        EXPECT_EQ(RollMonsterCommand(monster.c, random), c.expected) << c.roll;
    }
}

} // namespace
