#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/RunProgram.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/SaveSlots.h"
#include "data/TestGameFolder.h"

namespace {

ProgramResult RunBattle(const std::string& args)
{
    return RunCorvanTool("battle " + args);
}

// A hero with 10 pikemen (5 hp, +1 attack, +2 defence, +2 agility each), and three monsters:
// a slow rat, an ogre with one enabled skill slot, and a fast imp whose every slot drains 5 mp.
class BattleToolTest : public ::testing::Test {
protected:
    BattleToolTest()
    {
        folder.Write("DAT/char.dat", "Hero,100,30,50,10,0,100,0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1,-1,-1,1,0,10\n");
        folder.Write("DAT/subunit.dat", "Pike,5,0,10,20,0,20,0,0,0,0,0\n");
        folder.Write("DAT/monsterskill.dat", "Drain,6,0,0,20,5,2,0,-1\n");
        folder.Write("DAT/monster.dat", "Rat,60,0,30,10,0,50,0,0,0,0,7,40,0,-1,-1,-1,-1,-1,-1,-1,-1\n"
                                        "Ogre,500,20,200,0,0,100,0,0,0,0,0,0,0,-1,0,-1,-1,-1,-1,-1,-1\n"
                                        "Imp,40,20,5,0,0,250,0,0,0,0,3,9,0,-1,0,0,0,0,0,0,0\n");
    }

    std::string Dir() const { return folder.Root().string(); }

    TestGameFolder folder;
};

// Seed 1 draws 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705, 28145,
// 23281, 16827, 9961, 491, 2995, 11942, 4827, 5436, 32391, ...
TEST_F(BattleToolTest, HeroWithTroopsBeatsTheRat)
{
    // Hero: initiative 100 + 10*20/10 = 120, ready after 180 passes; the rat after 250.
    // 41%11 = 8 is a locked skill slot: ATTACK. Slots 3, 2 empty, 0. 19169%10 = 9:
    // 9 - 10 + (50 + 10) = 59. The rat (gauge 180) then needs 70 passes; 11478%11 = 5: ATTACK;
    // slots 2, 2, 2, 0; 5705%10 = 5: 5 - (10 + 20) + 30 = 5, one pikeman of 5 hp absorbs it.
    // Hero (gauge 70) needs 110; 23281%11 = 5: ATTACK; slots 3,1,3,3,2,3,0; 32391%10 = 1:
    // 1 - 10 + (50 + 9) = 50. Initiative after: 100 + 9*20/10 = 118.
    ProgramResult r = RunBattle(Dir() + " --party 0 --enemies 0");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "act 180 A0 0 ATTACK\n"
                     "hit A0 M0 59 hp=1 troops=0\n"
                     "state A0 hp=100 mp=30 atk=50 def=10 mdef=0 agi=100 init=120 troops=10\n"
                     "state M0 hp=1 mp=0 atk=30 def=10 mdef=0 agi=50 init=50 troops=0\n"
                     "act 70 M0 0 ATTACK\n"
                     "hit M0 A0 5 hp=100 troops=9\n"
                     "state A0 hp=100 mp=30 atk=50 def=10 mdef=0 agi=100 init=120 troops=9\n"
                     "state M0 hp=1 mp=0 atk=30 def=10 mdef=0 agi=50 init=50 troops=0\n"
                     "act 110 A0 0 ATTACK\n"
                     "hit A0 M0 50 hp=0 troops=0\n"
                     "state A0 hp=100 mp=30 atk=50 def=10 mdef=0 agi=100 init=118 troops=9\n"
                     "state M0 hp=0 mp=0 atk=30 def=10 mdef=0 agi=50 init=50 troops=0\n"
                     "fall M0\n"
                     "end victory exp=40 gold=7\n");
}

TEST_F(BattleToolTest, DungeonDefeatAgainstOneOgreRowInTwoSlots)
{
    // No troop bonuses: everyone's initiative is 100; the hero goes first at pass 200.
    // Slots 3 empty, 2; 26500%10 = 0: 0 - 0 + 50. Both slots show the one ogre record.
    // M1 is ready on the next pass; 15724%11 = 5 is a disabled slot: ATTACK; slots 2,2,2,0;
    // 5705%10 = 5: 5 - 10 + 200 = 195, and the hero fought in the dungeon, so its troops stay.
    ProgramResult r = RunBattle(Dir() + " --dungeon --party 0 --enemies -,1,1 --seed 1");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "act 200 A0 0 ATTACK\n"
                     "hit A0 M2 50 hp=450 troops=0\n"
                     "state A0 hp=100 mp=30 atk=50 def=10 mdef=0 agi=100 init=100 troops=10\n"
                     "state M1 hp=450 mp=20 atk=200 def=0 mdef=0 agi=100 init=100 troops=0\n"
                     "state M2 hp=450 mp=20 atk=200 def=0 mdef=0 agi=100 init=100 troops=0\n"
                     "act 1 M1 0 ATTACK\n"
                     "hit M1 A0 195 hp=0 troops=10\n"
                     "state A0 hp=0 mp=30 atk=50 def=10 mdef=0 agi=100 init=100 troops=10\n"
                     "state M1 hp=450 mp=20 atk=200 def=0 mdef=0 agi=100 init=100 troops=0\n"
                     "state M2 hp=450 mp=20 atk=200 def=0 mdef=0 agi=100 init=100 troops=0\n"
                     "fall A0\n"
                     "end defeat\n");
}

TEST_F(BattleToolTest, SkillWithoutVictimAndActionLimit)
{
    // The imp (initiative 250) is ready after 50 passes; 41%11 = 8: skill slot 5, usable:
    // command 8. It drains 5 mp from the hero (slots 3, 2, 0), pays 2 mp, and its delay of 20
    // leaves initiative 230.
    ProgramResult r = RunBattle(Dir() + " --party 0,-,- --enemies 2 --max-actions 1");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "act 50 M0 8 SKILL6\n"
                     "hit M0 A0 5 -\n"
                     "state A0 hp=100 mp=25 atk=50 def=10 mdef=0 agi=100 init=120 troops=10\n"
                     "state M0 hp=40 mp=18 atk=5 def=0 mdef=0 agi=250 init=230 troops=0\n"
                     "end max-actions\n");
}

TEST_F(BattleToolTest, ARandomFoesSkillOfIntMaxPowerEndsInItsRound)
{
    // A swarm as fast as the imp, whose every slot hits random foes INT_MAX times. It acts first
    // (41%11 = 8: its slot 5); ten hits are kept, each the strongest blow, as roll + power +
    // attack 100 - defence 30 passes INT_MAX; the first takes the pikemen and the hero with them.
    folder.Write("DAT/monsterskill.dat", "Volley,0,5,0,0,2147483647,0,0,-1\n");
    folder.Write("DAT/monster.dat", "Swarm,40,20,100,0,0,250,0,0,0,0,3,9,0,-1,0,0,0,0,0,0,0\n");
    ProgramResult r = RunBattle(Dir() + " --party 0 --enemies 0 --max-actions 3");
    ASSERT_EQ(r.status, 0);
    std::string hits;
    for (int i = 0; i < 10; ++i)
        hits += "hit M0 A0 2147483647 hp=0 troops=0\n";
    EXPECT_EQ(r.out, "act 50 M0 8 SKILL6\n" + hits +
                         "state A0 hp=0 mp=30 atk=50 def=10 mdef=0 agi=100 init=120 troops=0\n"
                         "state M0 hp=40 mp=20 atk=100 def=0 mdef=0 agi=250 init=250 troops=0\n"
                         "fall A0\n"
                         "end defeat\n");
}

TEST_F(BattleToolTest, SidesThatStartEmptyOrFallenEndAfterTheFirstAction)
{
    // The end checks follow each action: the first actor still acts, with no living foe to
    // reach, and pays what its command costs (the imp's 41%11 = 8 is its usable drain).
    for (const char* lineUp : {" --party 0 --enemies -,-", " --party 0, --enemies ,,"}) {
        EXPECT_EQ(RunBattle(Dir() + lineUp).out,
                  "act 180 A0 0 ATTACK\n"
                  "state A0 hp=100 mp=30 atk=50 def=10 mdef=0 agi=100 init=120 troops=10\n"
                  "end victory exp=0 gold=0\n")
            << lineUp;
    }
    EXPECT_EQ(RunBattle(Dir() + " --party - --enemies 2").out,
              "act 50 M0 8 SKILL6\n"
              "state M0 hp=40 mp=18 atk=5 def=0 mdef=0 agi=250 init=230 troops=0\n"
              "end defeat\n");
    EXPECT_EQ(RunBattle(Dir() + " --party - --enemies -").out, "end victory exp=0 gold=0\n");

    // A save slot whose hero has fallen is used instead of the new game: only the rat acts.
    LoadDataTables();
    GameState state;
    int32_t gameEnd = 0;
    NewGame(state, gameEnd);
    state.characters[0].hp = 0;
    std::filesystem::path slot = folder.Root() / "slot.dat";
    ASSERT_TRUE(WriteSaveFile(slot, state));
    ProgramResult r = RunBattle(Dir() + " --party 0 --enemies 0 --slot " + slot.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "act 250 M0 0 ATTACK\n"
                     "state A0 hp=0 mp=30 atk=50 def=10 mdef=0 agi=100 init=120 troops=10\n"
                     "state M0 hp=60 mp=0 atk=30 def=10 mdef=0 agi=50 init=50 troops=0\n"
                     "end defeat\n");
    EXPECT_EQ(RunBattle(Dir() + " --party 0 --enemies 0 --max-actions 0").out, "end max-actions\n");
}

TEST_F(BattleToolTest, BadCommandLinesAndFolders)
{
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {"--party 0 --enemies 0", 2},
        {Dir() + " " + Dir() + " --party 0 --enemies 0", 2},
        {Dir() + " --party 0", 2},
        {Dir() + " --enemies 0", 2},
        {Dir() + " --party 0 --enemies 0 --speed 3", 2},
        {Dir() + " --party 0,0,0,0,0 --enemies 0", 2},
        {Dir() + " --party 16 --enemies 0", 2},
        {Dir() + " --party x --enemies 0", 2},
        {Dir() + " --party 0 --enemies 3", 2},
        {Dir() + " --party 0 --enemies 0 --seed", 2},
        {Dir() + " --party 0 --enemies 0 --max-actions -1", 2},
        {Dir() + "/nowhere --party 0 --enemies 0", 1},
        {Dir() + "/DAT --party - --enemies -", 1},
        {Dir() + " --party 0 --enemies 0 --slot " + Dir() + "/missing.dat", 1},
    };
    for (const Case& c : cases) {
        ProgramResult r = RunBattle(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

} // namespace
