/*
 * Tests how a new game is built from the character table, how week numbers map to months, and how
 * the script variable table binds slot numbers to game-state cells. NewGameTest fills the shared
 * global character table with rows made here before calling NewGame, and clears it again when each
 * test ends. ScriptVariablesTest builds the variable table for each test and then runs single
 * script lines through a real engine, so it checks the cell that was actually written rather than
 * only the table's pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTables.h"
#include "data/GameState.h"
#include "script/ScriptEngine.h"

namespace {

using Ints = std::vector<int32_t>;

// Copies a fixed-size array into a vector so that gtest can compare whole arrays and print them on
// failure.
template <size_t N>
Ints ToInts(const int32_t (&a)[N])
{
    return Ints(std::begin(a), std::end(a));
}

// A char.dat row for character i: skills alternate between a row and none, so the sign rule
// shows; hit points and level say which row was copied.
CharacterRecord CharacterRow(int i)
{
    CharacterRecord r;
    // Hit points come out as 100 + i and level as i + 2. For example, i = 5 gives a row with hp
    // 105 and level 7, which StartsFromTheCharacterTable expects on characters[5].
    std::string line = "Char" + std::to_string(i) + "," + std::to_string(100 + i) + ",30,1,2,3,4,5,6,7,8,9,10,0,1";
    // Even k writes k and odd k writes -1, giving the seven skill columns 0,-1,2,-1,4,-1,6.
    for (int k = 0; k < 7; ++k)
        line += k % 2 ? ",-1" : "," + std::to_string(k);
    line += "," + std::to_string(i + 2); // level
    r.ParseCharacterLine(line.data());
    // tableIndex and skillTable are set by hand after parsing; StartsFromTheCharacterTable checks
    // that skillTable reaches characters[15].
    r.tableIndex = i;
    r.skillTable = &g_charSkills;
    return r;
}

class NewGameTest : public ::testing::Test {
protected:
    void UseCharacterRows(int count)
    {
        g_characters.clear();
        for (int i = 0; i < count; ++i)
            g_characters.push_back(CharacterRow(i));
    }
    // g_characters is global, so it is cleared here to keep one test's rows from reaching the
    // next.
    ~NewGameTest() override { g_characters.clear(); }

    GameState state;
    int32_t gameEnd = 1;
};

TEST_F(NewGameTest, StartsFromTheCharacterTable)
{
    UseCharacterRows(16);
    // These stale values are put in before NewGame; the checks below expect them back at their
    // new-game values.
    state.week = 40;
    state.characters[3].buffTurns[5] = 2;
    state.characters[9].skillUses[0] = 4;
    NewGame(state, gameEnd);

    EXPECT_EQ(gameEnd, 0);
    EXPECT_EQ(ToInts(state.present0to3), (Ints{1, 1, 1, 0}));
    // Ints(4, 0) is four zeros, not the pair {4, 0}.
    EXPECT_EQ(ToInts(state.present4to7), Ints(4, 0));
    EXPECT_EQ(ToInts(state.kingdomValues), (Ints{1000, 0, 0, 0, 0}));
    EXPECT_EQ((Ints{state.week, state.floor, state.deepestFloor, state.battleLost, state.scriptLine}),
              (Ints{1, 1, 1, 0, 0}));

    const CharacterRecord& c5 = state.characters[5];
    EXPECT_STREQ(c5.name, "Char5");
    // curActionPoints is 120 although the row built above carries no such column.
    EXPECT_EQ((Ints{c5.hp, c5.maxHp, c5.mp, c5.level, c5.curActionPoints}), (Ints{105, 105, 30, 7, 120}));
    EXPECT_EQ(ToInts(c5.skillEnabled), (Ints{1, 0, 1, 0, 1, 0, 1}));
    // Characters 1 and 3 end up with every skill disabled, even though CharacterRow gives them the
    // same skill pattern that enables four skills on character 5.
    EXPECT_EQ(ToInts(state.characters[1].skillEnabled), Ints(7, 0));
    EXPECT_EQ(ToInts(state.characters[3].skillEnabled), Ints(7, 0));
    EXPECT_EQ(state.characters[3].buffTurns[5], 0);
    EXPECT_EQ(state.characters[9].skillUses[0], 0);
    EXPECT_EQ(state.characters[15].skillTable, &g_charSkills);

    Ints fieldPanels, dungeonPanels;
    for (const CharacterRecord& c : state.characters) {
        fieldPanels.push_back(c.fieldPanel);
        dungeonPanels.push_back(c.dungeonPanel);
    }
    // Characters 0 to 2 get a field and a dungeon panel each (0/1, 2/3, 4/5), later characters get
    // only a field panel, and from character 8 on the field panel stays 11.
    EXPECT_EQ(fieldPanels, (Ints{0, 2, 4, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11, 11, 11, 11}));
    EXPECT_EQ(dungeonPanels, (Ints{1, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(NewGameTest, CharactersWithoutARowStayReset)
{
    // Rows exist only for characters 0 to 11, so characters 12 to 15, including the stale "Old" at
    // 13, must come out with an empty name, level 1, 120 action points and field panel 11.
    UseCharacterRows(12);
    state.characters[13].SetName("Old");
    state.characters[13].level = 9;
    NewGame(state, gameEnd);
    EXPECT_STREQ(state.characters[11].name, "Char11");
    for (int i = 12; i < 16; ++i) {
        const CharacterRecord& c = state.characters[i];
        EXPECT_STREQ(c.name, "") << i;
        EXPECT_EQ((Ints{c.level, c.actionPoints, c.fieldPanel}), (Ints{1, 120, 11})) << i;
        EXPECT_EQ(ToInts(c.skillEnabled), Ints(7, 0)) << i;
    }
}

TEST_F(NewGameTest, ResetsTheMainScriptToItsFirstLine)
{
    UseCharacterRows(3);
    CScriptEngine mainScript;
    mainScript.LoadFromMemory("#a\nb\nc\nd\n");
    mainScript.SetCurrentLine(3);
    // The overload that also takes the main script puts its current line back to 0.
    NewGame(state, gameEnd, mainScript);
    EXPECT_EQ(mainScript.GetCurrentLine(), 0);
}

TEST(MonthOfWeek, FourWeeksToAMonth)
{
    struct Case {
        int32_t week, month, weekOfMonth;
    } cases[] = {{1, 1, 1}, {2, 1, 2}, {4, 1, 4}, {5, 2, 1}, {8, 2, 4}, {9, 3, 1}, {INT32_MAX, 536870912, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(MonthOfWeek(c.week), c.month) << c.week;
        EXPECT_EQ(WeekOfMonth(c.week), c.weekOfMonth) << c.week;
    }
}

class ScriptVariablesTest : public ::testing::Test {
protected:
    ScriptVariablesTest()
    {
        // Every slot starts out pointing at stray, so a slot that BuildScriptVariables leaves
        // alone keeps that pointer, and UnlistedSlotsDesignateNothing can tell it apart from a
        // slot that was cleared.
        vars.fill(&stray);
        BuildScriptVariables(vars, state, ruler, actionDone, gameEnd, castleBattle);
    }

    // Runs one script line through a real engine that uses the table.
    void Run(const std::string& line)
    {
        CScriptEngine engine;
        engine.LoadFromMemory("#\n" + line + "\n"); // "#": plain text; line 0 blank
        engine.SetVariableTable(&vars);
        ScriptArgs args;
        int count = 0;
        // The single line must finish the script in one Step.
        ASSERT_EQ(engine.Step(args, &count), ScriptCode::End);
    }

    GameState state;
    int32_t ruler = 0, actionDone = 0, gameEnd = 0, castleBattle = 0;
    int32_t stray = 0;
    ScriptVarTable vars;
};

TEST_F(ScriptVariablesTest, ScriptsReachTheirCells)
{
    struct Case {
        const char* line;
        const int32_t* cell;
        int32_t value;
    } cases[] = {
        {"#$210=5", &state.characters[0].command, 5},
        {"#$266=1", &state.characters[1].skillEnabled[0], 1},
        {"#$200=95", &state.characters[0].hp, 95},
        {"#$973=44", &state.characters[15].troopCount, 44},
        {"#$1=2500", &state.kingdomValues[0], 2500},
        {"#$8=3", &state.week, 3},
        {"#$15=1", &state.present4to7[0], 1},
        {"#$22=1", &state.present8to11[3], 1},
        {"#$167=1", &state.present0to3[3], 1},
        {"#$112=1", &state.accessoryOwned[38], 1},
        {"#$132=6", &state.scriptFlags[18], 6},
        {"#$137=2", &ruler, 2},
        {"#$163=1", &state.researchFlags[17], 1},
        {"#$168=1", &actionDone, 1},
        {"#$169=1", &gameEnd, 1},
        {"#$170=1", &castleBattle, 1},
        {"#$765=9", &state.characters[11].curActionPoints, 9},
    };
    // From these cases, character c's cells start at slot 200 + 50c. For example, $973 = 200 +
    // 50·15 + 23 is characters[15].troopCount and $765 = 200 + 50·11 + 15 is
    // characters[11].curActionPoints.
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(*c.cell, c.value) << c.line;
    }
}

TEST_F(ScriptVariablesTest, UnlistedSlotsDesignateNothing)
{
    Ints bound;
    for (int slot = 0; slot < kScriptVarCount; ++slot) {
        if (!vars[size_t(slot)])
            continue;
        ASSERT_NE(vars[size_t(slot)], &stray) << "slot " << slot << " kept an old entry";
        // Slots 1 to 170 are bound, plus offsets 0 to 23 of each 50-slot character block from 200
        // up to 999.
        bool listed = (slot >= 1 && slot <= 170) || (slot >= 200 && slot < 1000 && (slot - 200) % 50 < 24);
        EXPECT_TRUE(listed) << "slot " << slot;
        bound.push_back(slot);
    }
    // 170 + 16 × 24 = 554 bound slots.
    EXPECT_EQ(bound.size(), 170u + 16u * 24u);
    // 199 and 0 lie just outside the two ranges, 224 = 200 + 24 is the first unbound offset of
    // character 0, and 974 is the same offset for character 15.
    EXPECT_EQ(vars[0], nullptr);
    EXPECT_EQ(vars[224], nullptr);
    EXPECT_EQ(vars[199], nullptr);
    EXPECT_EQ(vars[974], nullptr);
}

} // namespace
