/*
 * Tests the record line parsers, the loader LoadDataTables, the checked row accessors and
 * CharacterRecord::CommandSkill. The parsers take a writable char* and split it in place, so every
 * call goes through ParseCopy with its own copy of the line. The loader tests write DAT files into
 * a fresh TestGameFolder and then call LoadDataTables. LoadDataTables refills the global tables
 * g_characters, g_monsters, g_weapons, g_dungeonFloors and the others. The accessor tests then
 * read those same globals, so each test depends on the files it wrote before calling the loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGameFolder.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"

namespace {

// Parsers cut their line in place, so each case gets its own copy.
template <class Record, class Parse>
bool ParseCopy(Record& record, Parse parse, std::string line)
{
    // The line is taken by value, so the parser's in-place cuts land on this copy; data() on a
    // non-const std::string is writable since C++17.
    return (record.*parse)(line.data());
}

using Ints = std::vector<int32_t>;

Ints SkillValues(const SkillRecord& s)
{
    // Same order as the numeric columns that follow the name in a skill line.
    return {s.effect, s.target, s.modifier, s.delay, s.power, s.mpCost, s.hpCost, s.useLimit};
}

TEST(ParseSkillLine, ReadsNineFieldsLikeAtoi)
{
    struct Case {
        const char* line;
        bool accepted;
        const char* name;
        Ints values;
    } cases[] = {
        {"Fire,0,3,1,0,40,5,0,-1\n", true, "Fire", {0, 3, 1, 0, 40, 5, 0, -1}},
        {"Fire,0,3,1,0,40,5,0", false, "", {}},
        {"Fire,0,3,1,0,40,5,0,-1,junk", true, "Fire", {0, 3, 1, 0, 40, 5, 0, -1}},
        {"Heal, 7,+2,x,3abc,-0,2147483648,-2147483649,9", true, "Heal",
         {7, 2, 0, 3, 0, 2147483647, -2147483647 - 1, 9}},
        {",,,,,,,,", true, "", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"", false, "", {}},
        {"// a comment, with, commas", false, "", {}},
    };
    // The cases show that nine fields are required and extra fields are ignored. Numbers are read
    // like atoi: a leading space and '+' are allowed, and reading stops at the first non-digit, so
    // "3abc" is 3 and "x" is 0. Values beyond int32 clamp to 2147483647 or -2147483648. Empty
    // fields are 0 and an empty name is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SkillRecord s;
        // Preset values show that an accepted line overwrites every field: the ",,,,,,,," case
        // must turn them into "" and 0.
        s.name = "stale";
        s.power = 99;
        ASSERT_EQ(ParseCopy(s, &SkillRecord::ParseSkillLine, c.line), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(s.name, c.name);
            EXPECT_EQ(SkillValues(s), c.values);
        }
    }
}

TEST(ParseUnitLine, FillsCurrentAndMaximumAndLeavesCurrentValuesZero)
{
    UnitRecord u;
    // The second field fills both hp and maxHp, and the third fills both mp and maxMp; "12abc"
    // reads as 12. The trailing "abc" in the gold column reads as 0.
    ASSERT_TRUE(ParseCopy(u, &UnitRecord::ParseUnitLine, "Sword, 12,12abc,1,2,3,4,5,6,7,8,abc\r\n"));
    EXPECT_STREQ(u.name, "Sword");
    EXPECT_EQ((Ints{u.hp, u.maxHp, u.mp, u.maxMp}), (Ints{12, 12, 12, 12}));
    EXPECT_EQ((Ints{u.attack, u.defence, u.magicDefence, u.agility, u.magic, u.critical, u.command, u.sprite,
                    u.gold}),
              (Ints{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    // Fields outside the line, the current combat values, stay zero after parsing.
    EXPECT_EQ((Ints{u.curAttack, u.curAgility, u.initiative, u.curCommand}), (Ints{0, 0, 0, 0}));

    // Eleven fields instead of twelve reject the line.
    EXPECT_FALSE(ParseCopy(u, &UnitRecord::ParseUnitLine, "Sword,1,2,3,4,5,6,7,8,9,10"));
}

TEST(ParseUnitLine, CutsLongNamesAtACharacterBoundaryWithoutTouchingOtherFields)
{
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {std::string(60, 'A'), std::string(39, 'A')},
        {std::string(39, 'B'), std::string(39, 'B')},
        // 38 single bytes, then a double-byte character that would end at byte 40: left out.
        {std::string(38, 'C') + "\xC0\xD9", std::string(38, 'C')},
        {std::string(37, 'D') + "\xC0\xD9\xB5\xD9", std::string(37, 'D') + "\xC0\xD9"},
    };
    // Names keep at most 39 bytes, and a double-byte character is never split. Thirty-eight 'C's
    // plus a two-byte character would reach byte 40, so the character is dropped. Thirty-seven
    // 'D's keep the first two-byte character, which ends at byte 39, and drop the second.
    for (const Case& c : cases) {
        UnitRecord u;
        ASSERT_TRUE(ParseCopy(u, &UnitRecord::ParseUnitLine, c.name + ",77,5,1,1,1,1,1,1,1,1,1"));
        EXPECT_EQ(std::string(u.name), c.stored);
        EXPECT_EQ(u.hp, 77);
        EXPECT_EQ(u.maxHp, 77);
    }
}

TEST(ParseCharacterLine, TwentyTwoRequiredColumnsThenOptionalOnes)
{
    // Twenty-two fields: the name, maxHp, maxMp, twelve stats ending in troopType, then seven
    // skill slots.
    const std::string base = "Arn,100,20,1,2,3,4,5,6,7,8,9,10,11,12,-1,0,1,2,3,4,5";
    struct Case {
        std::string line;
        bool accepted;
        Ints levelNextTroops;
    } cases[] = {
        {base, true, {1, 0, 0}},
        {base + "\n", true, {1, 0, 0}},
        {base + ",30", true, {30, 0, 0}},
        {base + ",30,500", true, {30, 500, 0}},
        {base + ",30,500,40,99,junk", true, {30, 500, 40}},
        {base.substr(0, base.rfind(',')), false, {}},
    };
    // Optional fields are, in order, level (default 1), nextExp and troopCount (default 0);
    // anything after them is ignored. A line one field short of the 22 is rejected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CharacterRecord r;
        r.weapon = 3;
        r.actionPoints = 7;
        ASSERT_EQ(ParseCopy(r, &CharacterRecord::ParseCharacterLine, c.line), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ((Ints{r.level, r.nextExp, r.troopCount}), c.levelNextTroops);
        EXPECT_STREQ(r.name, "Arn");
        // Unlike UnitRecord, characters start with current hp and mp at 0 and only the maximums
        // set.
        EXPECT_EQ((Ints{r.hp, r.maxHp, r.mp, r.maxMp}), (Ints{0, 100, 0, 20}));
        EXPECT_EQ((Ints{r.attack, r.command, r.sprite, r.gold, r.exp, r.spare, r.troopType}),
                  (Ints{1, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(Ints(std::begin(r.skills), std::end(r.skills)), (Ints{-1, 0, 1, 2, 3, 4, 5}));
        // weapon and actionPoints were preset to 3 and 7, so these checks show that parsing resets
        // them to 0 and 120.
        EXPECT_EQ((Ints{r.weapon, r.accessory, r.actionPoints, r.curActionPoints}), (Ints{0, 0, 120, 0}));
    }
}

TEST(ParseFloorLine, StoresMonsterRowsMinusOne)
{
    DungeonFloorRecord f;
    ASSERT_TRUE(ParseCopy(f, &DungeonFloorRecord::ParseFloorLine, "0,2,2,0,30,1,1\n"));
    // The four slot columns hold table rows plus one: 2 becomes row 1, and 0 becomes -1 for an
    // empty slot. Then come encounterChance, stepText and searchText.
    EXPECT_EQ(Ints(std::begin(f.monsterSlot), std::end(f.monsterSlot)), (Ints{-1, 1, 1, -1}));
    EXPECT_EQ((Ints{f.encounterChance, f.stepText, f.searchText}), (Ints{30, 1, 1}));
    EXPECT_FALSE(ParseCopy(f, &DungeonFloorRecord::ParseFloorLine, "1,2,3,4,5,6"));
}

// Each test gets a fresh TestGameFolder, and writes the DAT files it needs into it before loading.
class LoadDataTablesTest : public ::testing::Test {
protected:
    TestGameFolder folder;
};

TEST_F(LoadDataTablesTest, RowsCountOnlyAcceptedLinesAndLinkCharactersAndMonsters)
{
    // Blank lines, a line without commas and a line with too few fields are skipped. A CRLF ending
    // and a missing final LF are both accepted, which leaves exactly the rows A to E.
    const std::string chars = "\n"
                              "comment line without commas\n"
                              "A,10,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1,-1,-1\r\n"
                              "too,few\n"
                              "B,20,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,-1,-1,-1,-1,-1\n"
                              "C,30,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,-1,-1,-1,-1,-1\n"
                              "D,40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,-1,-1,-1,-1,-1\n"
                              "\n"
                              "E,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,-1,-1,-1,-1,-1"; // no final LF
    folder.Write("DAT/CHAR.DAT", chars); // found whatever its case
    folder.Write("DAT/monster.dat", "M,5,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,-1,3,-1,-1,-1,-1\n");
    folder.Write("DAT/charskill.dat", "S,0,0,0,0,0,0,0,0\n");
    folder.Write("DAT/dungeon.dat", "0,0,0,0,0,0,0\n0,2,2,0,30,1,1\n");
    g_weapons.resize(5); // a table whose file is missing is emptied all the same
    LoadDataTables();

    ASSERT_EQ(g_characters.size(), 5u);
    EXPECT_STREQ(g_characters[4].name, "E");
    // tableIndex is the row's position among accepted rows: E is on the ninth line but is row 4.
    EXPECT_EQ(g_characters[4].tableIndex, 4);
    EXPECT_EQ(g_characters[1].maxHp, 20);
    for (const CharacterRecord& c : g_characters) {
        EXPECT_EQ(c.skillTable, &g_charSkills);
        // Characters load with every skill slot disabled, even B to E whose slots hold skills 0
        // and 1. The monster below has exactly its one non-negative slot enabled.
        EXPECT_EQ(Ints(std::begin(c.skillEnabled), std::end(c.skillEnabled)), Ints(7, 0));
    }
    ASSERT_EQ(g_monsters.size(), 1u);
    EXPECT_EQ(g_monsters[0].skillTable, &g_monsterSkills);
    EXPECT_EQ(g_monsters[0].tableIndex, 0);
    EXPECT_EQ(Ints(std::begin(g_monsters[0].skillEnabled), std::end(g_monsters[0].skillEnabled)),
              (Ints{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(g_charSkills.size(), 1u);
    EXPECT_TRUE(g_weapons.empty());
    EXPECT_TRUE(g_accessories.empty());
    EXPECT_TRUE(g_subunits.empty());
    ASSERT_EQ(g_dungeonFloors.size(), 2u);
    // Dungeon slot column value 2 is stored as row 1, matching ParseFloorLine.
    EXPECT_EQ(g_dungeonFloors[1].monsterSlot[1], 1);
}

// The 5000-byte name is still one row: it is cut to 39 bytes, and gold, the last field of the same
// line, still reads as 11.
TEST_F(LoadDataTablesTest, ReadsLinesLongerThanTheOldBufferWhole)
{
    // A 5000-byte name: one row, not several rows made from its pieces.
    std::string longName(5000, 'x');
    std::string line = longName + ",1,2,3,4,5,6,7,8,9,10,11\n";
    folder.Write("DAT/wepon.dat", line + "Short,1,2,3,4,5,6,7,8,9,10,11\n");
    LoadDataTables();
    ASSERT_EQ(g_weapons.size(), 2u);
    EXPECT_EQ(std::string(g_weapons[0].name), std::string(39, 'x'));
    EXPECT_EQ(g_weapons[0].gold, 11);
    EXPECT_STREQ(g_weapons[1].name, "Short");
}

TEST_F(LoadDataTablesTest, CheckedAccessorsGiveNoRowOutsideTheTables)
{
    folder.Write("DAT/wepon.dat", "W0,1,0,0,0,0,0,0,0,0,0,0\nW1,1,0,0,0,0,0,0,0,0,0,0\n");
    folder.Write("DAT/subunit.dat", "T0,1,0,0,0,0,0,0,0,0,0,0\n");
    LoadDataTables();
    CharacterRecord c;
    struct Case {
        int32_t weapon;
        const char* expected; // nullptr: no row
    } weapons[] = {{0, nullptr}, {1, "W0"}, {2, "W1"}, {3, nullptr}, {-5, nullptr}, {INT32_MIN, nullptr}};
    // Weapon numbers start at 1: 0 means no weapon, 1 is row 0 and 2 is row 1. Numbers past the
    // table and any negative number, INT32_MIN included, give nullptr.
    for (const Case& w : weapons) {
        c.weapon = w.weapon;
        const UnitRecord* row = WeaponOf(c);
        if (w.expected)
            EXPECT_STREQ(row ? row->name : "(none)", w.expected);
        else
            EXPECT_EQ(row, nullptr) << w.weapon;
    }
    c.accessory = 1; // acc.dat is missing
    EXPECT_EQ(AccessoryOf(c), nullptr);
    // troopType counts from 0: -1 is none and 0 is the single subunit row.
    c.troopType = -1;
    EXPECT_EQ(TroopTypeOf(c), nullptr);
    c.troopType = 0;
    EXPECT_NE(TroopTypeOf(c), nullptr);
    // monster.dat and dungeon.dat were not written, so their tables are empty and any row request
    // gives nullptr.
    EXPECT_EQ(MonsterRow(0), nullptr);
    EXPECT_EQ(FloorRow(1), nullptr);
}

TEST(CommandSkill, MapsBattleCommandsToBuiltInAndTableRows)
{
    // Commands 0 to 2 are built-in skills. Commands 3 to 9 read slot command-3 of skills and look
    // that row up in skillTable, so command 3 reads slot 0, which holds 2, and gives "third". Slot
    // value 7 is past the three rows and gives an empty name.
    std::vector<SkillRecord> table(3);
    table[0].name = "first";
    table[2].name = "third";
    CharacterRecord c;
    c.skillTable = &table;
    const int32_t skills[7] = {2, -1, 0, 7, 1, 2, 2};
    std::copy(std::begin(skills), std::end(skills), c.skills);
    struct Case {
        int32_t command;
        std::string name;
    } cases[] = {
        {0, "ATTACK"},  {1, "DEFENCE"}, {2, "RUN"},     {3, "third"},   {4, "first"},   {5, "first"},
        {6, ""},        {10, "LOSE"},   {11, "ITEM_1"}, {13, "ITEM_3"}, {15, "ITEM_5"}, {16, "ATTACK"},
        {-1, "ATTACK"}, {1000, "ATTACK"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.CommandSkill(k.command).name, k.name) << "command " << k.command;
    // Command 10 is LOSE and 11 to 15 are ITEM_1 to ITEM_5. Any other value, such as 16, -1 or
    // 1000, falls back to ATTACK. Built-in rows carry their own numbers: DEFENCE has power 50 and
    // ITEM_2 has power 400.
    EXPECT_EQ(c.CommandSkill(1).power, 50);
    EXPECT_EQ(c.CommandSkill(12).power, 400);
    c.skillTable = nullptr;
    // With no table, a skill command gives an empty record instead of dereferencing null.
    EXPECT_EQ(c.CommandSkill(3).name, "");
}

} // namespace
