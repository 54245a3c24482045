/*
 * Drives BattleMode through the shared fixture: Tick advances it, Choose clicks a panel cell,
 * EndScene finishes the scene the dialog last played, and the test clock times hit flights. The
 * battle moves from Gauge, where gauges fill until someone is ready, to Command for an ally or a
 * rolled choice for a monster, then to Animation, where each hit flies for one second and deals
 * damage on arrival, and back to Gauge. Scenes are recorded as script and label names, so the
 * order of words, rewards, level-ups and falls can be compared.
 */
#include "BattleTestSupport.h"
#include "support/MessageBoxRecorder.h"

using namespace battletest;

namespace {

using Scenes = std::vector<std::string>;

// Only effect, target, modifier and power vary; the name is "skill" and every other field is 0.
SkillRecord Skill(int effect, int target, int modifier, int power)
{
    return SkillRecord{"skill", effect, target, modifier, 0, power, 0, 0, 0};
}

} // namespace

// Ally 0 and the monster become ready together; the ally acts, and in the next gauge run the
// monster, whose gauge stayed full at 200, acts on the first pass, when the ally has gained only
// 1.
TEST(BattleFlow, EqualInitiativeAllyFirstThenTheMonsterOnTheFirstPassOfTheNextRun)
{
    Fixture f;
    f.allies[0] = Combatant("A", 100, 100);
    f.monsters[0] = Combatant("M", 100, 100);
    f.LineUp();
    f.Open();
    EXPECT_EQ(f.B().phase, BattleMode::Gauge);

    f.Tick();
    EXPECT_EQ(f.B().actor, 0);
    EXPECT_EQ(f.B().phase, BattleMode::Command);
    EXPECT_EQ(f.B().m_sides.allyGauge[0], 0);
    EXPECT_EQ(f.B().m_sides.enemyGauge[0], 200) << "both thresholds are 200; ally 0 wins the tie";
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_battlePanels[0]);

    f.Choose(f.dlg.m_battlePanels[0], 2);  // DEFENCE needs no target
    EXPECT_EQ(f.dlg.scenes, Scenes{"battle:A_DEFENCE"});
    EXPECT_EQ(f.B().phase, BattleMode::Animation);
    f.EndScene();
    EXPECT_EQ(f.dlg.m_mode, Battle);
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_mainScript) << "Resume gives the saved script back";
    f.Tick();  // no hits: the animation ends at once
    EXPECT_EQ(f.B().phase, BattleMode::Gauge);

    f.Tick();
    EXPECT_EQ(f.B().actor, 4);
    EXPECT_EQ(f.B().m_sides.allyGauge[0], 1) << "one pass";
    EXPECT_EQ(f.B().m_sides.enemyGauge[0], 0);
}

// ClockToRoll fixes the monster's roll: 1 defends, 2 attacks, 5 picks skill slot 2, whose scene is
// named SKILL3, and a roll naming a missing slot, or slot 2 when it is disabled, falls back to an
// attack.
TEST(BattleFlow, MonsterCommandRolls)
{
    struct Case {
        int roll;
        bool skillUsable;
        Scenes scenes;
        int hits;
    } cases[] = {
        {2, true, {}, 1},                    // attack: no words, its hit flies on the next tick
        {10, true, {}, 1},                   // a skill slot that does not exist: attack
        {5, true, {"battle:M_SKILL3"}, 0},   // skill slot 2
        {5, false, {}, 1},                   // slot 2 not usable: attack
        {1, true, {"battle:M_DEFENCE"}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Reassigned in each case because the skill table is a global that every fixture reads.
        g_monsterSkills = {Skill(3, 2, 1, 5), Skill(3, 2, 1, 5), Skill(4, 2, 1, 5)};
        f.allies[0] = Combatant("A", 100, 0);
        f.monsters[0] = Combatant("M", 100, 299);  // ready on the first pass
        f.monsters[0].skillTable = &g_monsterSkills;
        f.monsters[0].skills[2] = 2;
        f.monsters[0].skillEnabled[2] = c.skillUsable ? 1 : 0;
        f.LineUp();
        f.Open();
        f.ClockToRoll(c.roll);
        // Captured before the tick to show that an attack presents no frame on the tick that
        // chooses it.
        const int presents = f.window.PresentCount();
        f.Tick();
        SCOPED_TRACE(c.roll);
        EXPECT_EQ(f.B().actor, 4);
        EXPECT_EQ(f.B().phase, BattleMode::Animation);
        EXPECT_EQ(f.dlg.scenes, c.scenes);
        EXPECT_EQ(f.B().m_hitList.count, c.hits);
        if (c.scenes.empty()) {
            EXPECT_EQ(f.dlg.m_mode, Battle);
            EXPECT_EQ(f.window.PresentCount(), presents) << "an attack draws on the next tick";
        }
    }
}

// Target cells are 1-based, so cell 2 is monster slot 1. The hit flies in a straight line from
// ally 0's square at 20, 20 to monster slot 1's at 660, 160: at 500 ms it is halfway, (20 + 660) /
// 2 = 340 and (20 + 160) / 2 = 90, and hp falls only at 1000 ms.
TEST(BattleFlow, AllyAttackChoosesAFoeThenFliesOneSecondAndHitsOnArrival)
{
    Fixture f;
    f.allies[0] = Combatant("A", 100, 200);
    f.allies[0].attack = 50;
    f.monsters[1] = Combatant("N", 500, 0);
    f.LineUp();
    f.Open();
    f.Tick();
    f.Choose(f.dlg.m_battlePanels[0], 1);
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_enemyTargets);
    EXPECT_TRUE(f.dlg.scenes.empty());
    f.Choose(f.dlg.m_enemyTargets, 2);  // monster slot 1
    EXPECT_EQ(f.dlg.scenes, Scenes{"battle:A_ATTACK"});
    EXPECT_EQ(f.B().m_hitList.count, 1);
    const int damage = f.B().m_hitList.value[0];
    // The damage dealt here is at least the attacker's attack value of 50.
    EXPECT_GE(damage, 50);
    f.EndScene();

    const HitPoint from = f.B().m_hitList.from[0], to = f.B().m_hitList.to[0];
    EXPECT_EQ(from, (HitPoint{20, 20}));
    EXPECT_EQ(to, (HitPoint{660, 160}));
    f.Tick();  // the flight starts
    f.clock.Advance(500);
    f.Tick();
    EXPECT_EQ(f.B().m_hitList.pos[0], (HitPoint{340, 90}));
    EXPECT_EQ(f.monsters[1].hp, 500) << "damage waits for the arrival";
    EXPECT_EQ(f.B().phase, BattleMode::Animation);
    f.clock.Advance(500);
    f.Tick();
    EXPECT_EQ(f.monsters[1].hp, 500 - damage);
    EXPECT_EQ(f.B().phase, BattleMode::Gauge);
    EXPECT_EQ(f.B().m_hitList.done, 1);
}

// Item cell 3 uses item index 2 on every monster: it is spent and its cell disabled at once, with
// no scene, and both hits arrive together after one second.
TEST(BattleFlow, HitsOfOneActionFlyTogether)
{
    Fixture f;
    f.allies[0] = Combatant("A", 100, 200);
    f.monsters[0] = Combatant("M", 500, 0);
    f.monsters[2] = Combatant("O", 500, 0);
    f.LineUp();
    f.dlg.m_gameState.itemOwned[2] = 1;
    f.Open();
    f.Tick();
    f.Choose(f.dlg.m_battlePanels[0], 3);       // ITEM outside the dungeon
    f.Choose(f.dlg.m_battlePanels[12], 3);      // ITEM_3: every monster, at once
    EXPECT_TRUE(f.dlg.scenes.empty()) << "an item used at once shows no words";
    EXPECT_EQ(f.dlg.m_gameState.itemOwned[2], 0);
    EXPECT_EQ(f.dlg.m_battlePanels[12].cellEnabled[2], 0);
    ASSERT_EQ(f.B().m_hitList.count, 2);
    EXPECT_EQ(f.B().m_hitList.mode, HitList::kHitsTogether);
    f.Tick();
    f.clock.Advance(1000);
    f.Tick();
    EXPECT_EQ(f.monsters[0].hp, 500 - f.B().m_hitList.value[0]);
    EXPECT_EQ(f.monsters[2].hp, 500 - f.B().m_hitList.value[1]);
    EXPECT_EQ(f.B().phase, BattleMode::Gauge);
}

// The hit list is copied before the flights because each later check sums the values of the hits
// landed so far: after hit i, hp is 1000 minus hits 0..i.
TEST(BattleFlow, HitsOfOneActionFlyOneAfterAnother)
{
    // A monster's three-hit skill: one hit lands per second.
    Fixture g;
    g_monsterSkills = {Skill(0, 5, 0, 3)};
    g.allies[0] = Combatant("A", 1000, 0);
    g.monsters[0] = Combatant("M", 100, 299);
    g.monsters[0].skillTable = &g_monsterSkills;
    g.monsters[0].skillEnabled[0] = 1;
    g.LineUp();
    g.Open();
    g.ClockToRoll(3);
    g.Tick();
    // EndScene returns from the skill's words; the next Tick starts the flights.
    g.EndScene();
    ASSERT_EQ(g.B().m_hitList.count, 3);
    const HitList hits = g.B().m_hitList;
    g.Tick();
    for (int i = 0; i < 3; ++i) {
        g.clock.Advance(1000);
        g.Tick();
        int dealt = 0;
        for (int j = 0; j <= i; ++j)
            dealt += hits.value[j];
        EXPECT_EQ(g.allies[0].hp, 1000 - dealt) << "after hit " << i;
        EXPECT_EQ(g.B().phase, i < 2 ? BattleMode::Animation : BattleMode::Gauge);
    }
}

// Command cell 3 depends on the place: outside the dungeon it opens item panel 12; inside, on
// panel 4, it runs. Open clears battleLost, the run plays A_RUN with no hits, and the battle ends
// only on the ally's next turn, with no experience; the monster's -100000 keeps it from becoming
// ready first.
TEST(BattleFlow, ThirdCellOpensTheItemsOutsideTheDungeonAndRunsInside)
{
    {
        Fixture f;
        f.allies[0] = Combatant("A", 100, 200);
        f.monsters[0] = Combatant("M", 100, 0);
        f.LineUp();
        f.Open();
        f.Tick();
        f.Choose(f.dlg.m_battlePanels[0], 3);
        EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_battlePanels[12]);
        EXPECT_FALSE(f.B().escaped);
    }
    Fixture f;
    f.allies[0] = Combatant("A", 100, 100);
    f.allies[0].exp = 7;
    f.allies[0].dungeonPanel = 4;
    f.monsters[0] = Combatant("M", 100, -100000);
    f.monsters[0].exp = 50;
    f.LineUp();
    f.dlg.m_inDungeon = 1;
    f.dlg.m_gameState.battleLost = 1;
    f.Open();
    EXPECT_EQ(f.dlg.m_gameState.battleLost, 0);
    f.Tick();
    f.Choose(f.dlg.m_battlePanels[4], 3);
    EXPECT_TRUE(f.B().escaped);
    EXPECT_EQ(f.B().m_hitList.count, 0);
    EXPECT_EQ(f.dlg.scenes, Scenes{"battle:A_RUN"});
    f.EndScene();
    f.Tick();  // nothing flies
    EXPECT_EQ(f.dlg.m_mode, Battle);
    f.Tick();  // the ally's next turn ends the battle
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    EXPECT_EQ(f.dlg.others.back(), std::make_pair(int(PartySelect), int(Resume)));
    EXPECT_EQ(f.dlg.m_script, &f.dlg.m_mainScript);
    EXPECT_EQ(f.dlg.m_gameState.battleLost, 0);
    EXPECT_EQ(f.allies[0].exp, 7) << "an escape earns nothing";
}

// Item cells mirror itemOwned, so cell 2 is item 1. The item opens the party targets and is spent
// only when ally cell 2, slot 1, is chosen, which raises B's hp from 300 to 700.
TEST(BattleFlow, ItemOnAChosenAlly)
{
    Fixture f;
    f.allies[0] = Combatant("A", 100, 200);
    f.allies[1] = Combatant("B", 1000, 0);
    f.allies[1].hp = 300;
    f.monsters[0] = Combatant("M", 100, 0);
    f.LineUp();
    f.dlg.m_gameState.itemOwned[1] = 1;
    f.Open();
    EXPECT_EQ(f.dlg.m_battlePanels[12].cellEnabled[1], 1);
    EXPECT_EQ(f.dlg.m_battlePanels[12].cellEnabled[0], 0);
    f.Tick();
    f.Choose(f.dlg.m_battlePanels[0], 3);
    f.Choose(f.dlg.m_battlePanels[12], 1);  // not owned: ignored
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_battlePanels[12]);
    f.Choose(f.dlg.m_battlePanels[12], 2);
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_partyTargets);
    EXPECT_EQ(f.dlg.m_gameState.itemOwned[1], 1) << "spent only when the ally is chosen";
    f.Choose(f.dlg.m_partyTargets, 2);
    EXPECT_EQ(f.dlg.m_gameState.itemOwned[1], 0);
    EXPECT_EQ(f.dlg.m_battlePanels[12].cellEnabled[1], 0);
    EXPECT_EQ(f.dlg.scenes, Scenes{"battle:A_ITEM_2"});
    EXPECT_EQ(f.allies[1].hp, 700);
}

// A right click from the target panel or the item panel returns to the command panel with
// highlighted reset to 0; item cell 10 does the same.
TEST(BattleFlow, RightButtonGoesBackToTheCommandPanel)
{
    Fixture f;
    f.allies[0] = Combatant("A", 100, 200);
    f.monsters[0] = Combatant("M", 100, 0);
    f.LineUp();
    f.Open();
    f.Tick();
    CBattleCommandPanel& commands = f.dlg.m_battlePanels[0];
    f.Choose(commands, 1);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &commands);
    EXPECT_EQ(commands.highlighted, 0);
    f.Choose(commands, 3);
    f.RightClick();
    EXPECT_EQ(f.dlg.m_activePanel, &commands);
    f.Choose(commands, 3);
    f.Choose(f.dlg.m_battlePanels[12], 10);  // the item panel's own way back
    EXPECT_EQ(f.dlg.m_activePanel, &commands);
    EXPECT_EQ(f.B().phase, BattleMode::Command);
    EXPECT_TRUE(f.dlg.scenes.empty());
}

// mp 11 is below the cost of 12, so Open disables skill cell 4 and choosing it does nothing. The
// cost is checked again at the choice, so once mp reaches 12 the same cell plays A_SKILL1 and
// spends all 12.
TEST(BattleFlow, UnusableSkillCellIsIgnored)
{
    Fixture f;
    g_charSkills = {Skill(3, 2, 1, 5)};
    g_charSkills[0].mpCost = 12;
    f.allies[0] = Combatant("A", 100, 200);
    f.allies[0].skillTable = &g_charSkills;
    f.allies[0].skillEnabled[0] = 1;
    f.allies[0].mp = 11;
    f.monsters[0] = Combatant("M", 100, 0);
    f.LineUp();
    f.Open();
    EXPECT_EQ(f.dlg.m_battlePanels[0].cellEnabled[3], 1);
    EXPECT_EQ(f.dlg.m_battlePanels[0].cellEnabled[4], 0);
    f.Tick();
    f.Choose(f.dlg.m_battlePanels[0], 4);
    EXPECT_EQ(f.B().phase, BattleMode::Command);
    EXPECT_EQ(f.dlg.m_activePanel, &f.dlg.m_battlePanels[0]);
    f.allies[0].mp = 12;
    f.Choose(f.dlg.m_battlePanels[0], 4);
    EXPECT_EQ(f.dlg.scenes, Scenes{"battle:A_SKILL1"});
    EXPECT_EQ(f.allies[0].mp, 0);
}

// Both monsters start fallen, so the first tick is a victory. Each party member gains 40 + 60 =
// 100 experience (200 to 300 for R0, 9950 capped at 9999 for C), the kingdom gains 10 + 5 = 15
// gold, and level-up scenes are named R<ruler>_<next level>: R0 at level 4 with 300 >= 300 gets
// R0_5, and R1, at home with 900 >= 800, gets R1_3.
TEST(BattleFlow, VictoryRewardsOnceThenLevelUpScenesRulerByRuler)
{
    Fixture f;
    f.dlg.m_levelupScript.LoadFromMemory("#%%\n#LABEL R0_5\nup\n#END\n#LABEL R1_3\nup\n#END\n", "levelup.sin");
    CharacterRecord* rulers = f.dlg.m_gameState.characters;
    rulers[0] = Combatant("R0", 100, 0);
    rulers[0].exp = 200;
    rulers[0].level = 4;
    rulers[0].nextExp = 300;
    rulers[1] = Combatant("R1", 100, 0);  // stays at home, but its experience counts
    rulers[1].exp = 900;
    rulers[1].level = 2;
    rulers[1].nextExp = 800;
    f.allies[2] = Combatant("C", 100, 0);
    f.allies[2].hp = 0;  // fallen allies share the experience
    f.allies[2].exp = 9950;
    f.monsters[0] = Combatant("M", 10, 0);
    f.monsters[0].exp = 40;
    f.monsters[0].gold = 10;
    f.monsters[3] = Combatant("P", 10, 0);
    f.monsters[3].exp = 60;
    f.monsters[3].gold = 5;
    f.monsters[0].hp = f.monsters[3].hp = 0;
    f.LineUp();
    f.dlg.m_party[0] = &rulers[0];
    f.dlg.m_gameState.kingdomValues[0] = 1000;
    f.Open();
    f.Tick();
    EXPECT_EQ(f.dlg.scenes, (Scenes{"levelup:R0_5"})) << "monsters that start fallen are not announced";
    EXPECT_EQ(rulers[0].exp, 300);
    EXPECT_EQ(f.allies[2].exp, 9999);
    EXPECT_EQ(rulers[1].exp, 900);
    EXPECT_EQ(f.dlg.m_gameState.kingdomValues[0], 1015);
    EXPECT_EQ(f.dlg.m_audio.MidiFile(), "MUSIC\\win.mid");

    rulers[0].level = 5;  // what the level-up script does
    rulers[0].nextExp = 600;
    f.EndScene();
    EXPECT_EQ(f.dlg.scenes.back(), "levelup:R1_3");
    EXPECT_EQ(rulers[0].exp, 300) << "rewards are given once";
    rulers[1].nextExp = 0;  // no further level
    // With no ruler left due, the battle ends without paying the rewards again.
    f.EndScene();
    EXPECT_EQ(f.dlg.m_mode, PartySelect);
    EXPECT_EQ(f.dlg.m_gameState.kingdomValues[0], 1015);
    EXPECT_EQ(f.dlg.m_gameState.battleLost, 0);
}

// A level-up scene that leaves its ruler due for the same level again would be shown forever:
// that ruler gets no more scenes this battle, with one message naming the label.
TEST(BattleFlow, ALevelUpSceneThatDoesNotRaiseTheLevelIsNotShownAgain)
{
    // Both rulers have 500 experience against a nextExp of 300, so both are due; R0's empty scene
    // leaves it at level 4, which would ask for R0_5 again.
    Fixture f;
    f.dlg.m_levelupScript.LoadFromMemory("#%%\n#LABEL R0_5\n#END\n", "levelup.sin");
    CharacterRecord* rulers = f.dlg.m_gameState.characters;
    for (int r = 0; r < 2; ++r) {
        rulers[r] = Combatant(r == 0 ? "R0" : "R1", 100, 0);
        rulers[r].exp = 500;
        rulers[r].level = r == 0 ? 4 : 2;
        rulers[r].nextExp = 300;
    }
    f.monsters[0] = Combatant("M", 10, 0);
    f.monsters[0].hp = 0;
    f.LineUp();
    f.dlg.m_party[0] = &rulers[0];
    // Collects the two reports: the empty label's file and line with R0_5, and the missing R1_3.
    MessageBoxRecorder boxes;
    f.Open();
    f.Tick();
    f.EndScene();  // R0_5 is empty: the level stays 4
    f.EndScene();  // R1_3 is missing
    // R1_3 is missing, so its scene runs on from where R0_5's left the engine.
    EXPECT_EQ(f.dlg.scenes, (Scenes{"levelup:R0_5", "levelup:R0_5"}));
    EXPECT_EQ(f.dlg.m_mode, PartySelect) << "the battle ends";
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("levelup.sin:2"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("R0_5"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[1].find("R1_3"), std::string::npos) << boxes.texts[1];
}

// Every ally starts fallen, so the first tick is a defeat. In the dungeon gold 1001 halves to 500
// and every ally is healed to full hp; outside, neither changes; battleLost and the lose music are
// set either way.
TEST(BattleFlow, DefeatHalvesGoldAndHealsOnlyInTheDungeon)
{
    for (int dungeon : {1, 0}) {
        Fixture f;
        f.allies[0] = Combatant("A", 100, 0);
        f.allies[0].hp = 0;
        f.allies[1] = Combatant("B", 80, 0);
        f.allies[1].hp = 0;
        f.monsters[0] = Combatant("M", 100, 0);
        f.LineUp();
        f.dlg.m_inDungeon = dungeon;
        f.dlg.m_gameState.kingdomValues[0] = 1001;
        f.Open();
        f.Tick();
        SCOPED_TRACE(dungeon);
        EXPECT_EQ(f.dlg.m_mode, PartySelect);
        EXPECT_EQ(f.dlg.m_gameState.battleLost, 1);
        EXPECT_EQ(f.dlg.m_audio.MidiFile(), "MUSIC\\lose.mid");
        EXPECT_EQ(f.dlg.m_gameState.kingdomValues[0], dungeon ? 500 : 1001);
        EXPECT_EQ(f.allies[0].hp, dungeon ? 100 : 0);
        EXPECT_EQ(f.allies[1].hp, dungeon ? 80 : 0);
        EXPECT_TRUE(f.dlg.scenes.empty()) << "who starts fallen is not announced";
    }
}

// With 500 damage, A and C (100 hp) fall while D (5000 hp) survives. Falls are announced one per
// scene in slot order, and each ally's target cell is disabled only when its own scene is played.
TEST(BattleFlow, TwoAlliesFallingInOneActionGiveTwoScenesLowerSlotFirst)
{
    Fixture f;
    g_monsterSkills = {Skill(7, 3, 0, 500)};  // every living ally, ignoring defence
    f.allies[0] = Combatant("A", 100, 0);
    f.allies[2] = Combatant("C", 100, 0);
    f.allies[3] = Combatant("D", 5000, 0);
    f.monsters[1] = Combatant("N", 100, 299);
    f.monsters[1].skillTable = &g_monsterSkills;
    f.monsters[1].skillEnabled[0] = 1;
    f.LineUp();
    f.Open();
    f.ClockToRoll(3);
    f.Tick();
    f.EndScene();
    f.Tick();
    f.clock.Advance(1000);
    f.Tick();
    // A_LOSE follows the skill's scene once the hits have landed.
    EXPECT_EQ(f.dlg.scenes, (Scenes{"battle:N_SKILL1", "battle:A_LOSE"}));
    EXPECT_EQ(f.dlg.m_partyTargets.cellEnabled[0], 0);
    EXPECT_EQ(f.dlg.m_partyTargets.cellEnabled[2], 1) << "announced on the next call";
    f.EndScene();
    EXPECT_EQ(f.dlg.scenes.back(), "battle:C_LOSE");
    EXPECT_EQ(f.dlg.m_partyTargets.cellEnabled[2], 0);
    f.EndScene();
    EXPECT_EQ(f.dlg.scenes.size(), 3u);
    EXPECT_EQ(f.dlg.m_mode, Battle) << "ally 3 still stands";
}
