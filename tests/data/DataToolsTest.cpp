#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/RunProgram.h"
#include "TestGameFolder.h"
#include "data/SaveSlots.h"

namespace {

ProgramResult RunTool(const std::string& args)
{
    return RunCorvanTool(args);
}

class DataToolTest : public ::testing::Test {
protected:
    DataToolTest()
    {
        folder.Write("DAT/charskill.dat", "Fire \"hot\",0,3,1,0,40,5,0,-1\r\nskipped\n");
        folder.Write("DAT/wepon.dat", "\xC0\xD9\\,10,2,1,2,3,4,5,6,7,8,-1\n");
        folder.Write("DAT/Char.dat", "Arn,100,20,1,2,3,4,5,6,7,8,9,10,11,12,-1,0,1,2,3,4,5,3,50,7\n");
        folder.Write("DAT/monster.dat", "Rat,30,0,1,1,1,1,1,1,0,40,5,6,0,-1,2,-1,-1,-1,-1,-1,-1\n");
        folder.Write("DAT/dungeon.dat", "0,0,0,0,0,0,0\n0,2,2,0,30,1,1\n");
    }

    TestGameFolder folder;
};

TEST_F(DataToolTest, DatDumpListsEveryTableInLoadOrder)
{
    ProgramResult r = RunTool("dat dump " + folder.Root().string());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[charskill.dat] 1\n"
                     "0 \"Fire \\\"hot\\\"\" 0 3 1 0 40 5 0 -1\n"
                     "[monsterskill.dat] 0\n"
                     "[wepon.dat] 1\n"
                     "0 \"\\xc0\\xd9\\\\\" 10 10 2 2 1 2 3 4 5 6 7 8 -1\n"
                     "[acc.dat] 0\n"
                     "[char.dat] 1\n"
                     "0 \"Arn\" 0 100 0 20 1 2 3 4 5 6 7 8 9 10 3 50 0 0 11 12 7 120 0 "
                     "skills=-1,0,1,2,3,4,5 enabled=0,0,0,0,0,0,0\n"
                     "[subunit.dat] 0\n"
                     "[monster.dat] 1\n"
                     "0 \"Rat\" 0 30 0 0 1 1 1 1 1 1 0 40 5 6 1 0 0 0 0 -1 0 120 0 "
                     "skills=2,-1,-1,-1,-1,-1,-1 enabled=1,0,0,0,0,0,0\n"
                     "[dungeon.dat] 2\n"
                     "0 -1 -1 -1 -1 0 0 0\n"
                     "1 -1 1 1 -1 30 1 1\n");
}

TEST_F(DataToolTest, SaveNewWritesANewGameThatSaveDumpPrints)
{
    std::filesystem::path out = folder.Root() / "new.dat";
    ASSERT_EQ(RunTool("save new " + folder.Root().string() + " " + out.string()).status, 0);
    ASSERT_EQ(std::filesystem::file_size(out), kSaveImageSize);

    ProgramResult dump = RunTool("save dump " + out.string());
    ASSERT_EQ(dump.status, 0);
    for (const char* line : {"\nchar 0 hp 100\n", "\nchar 0 level 3\n",
                             "\nchar 0 curActionPoints 120\n", "\nchar 0 skills -1 0 1 2 3 4 5\n",
                             "\nchar 0 dungeonPanel 1\n", "\nchar 9 fieldPanel 11\n", "\nchar 1 name \"\"\n",
                             "\nkingdomValues 1000 0 0 0 0\n", "\npresent0to3 1 1 1 0\n", "\nweek 1\n",
                             "\nscriptLine 0\n", "\nresearchFlags 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line;
    EXPECT_EQ(dump.out.rfind("char 0 name \"Arn\"\n", 0), 0u);

    folder.Write("short.dat", std::string(100, '\0'));
    ProgramResult refused = RunTool("save dump " + (folder.Root() / "short.dat").string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(RunTool("save dump").status, 2);
}

} // namespace
