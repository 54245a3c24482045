/*
 * Runs the data tool as a separate program through RunCorvanTool and checks its output and exit
 * status. DataToolTest writes a small game folder for each test. SaveSetTest adds a new-game save
 * slot and a hard link to it. The tests cover `dat dump`, `save new`, `save dump` and `save set`.
 * Across these tests, status 0 is success, 1 is a refused file or assignment with nothing written,
 * and 2 is a malformed command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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
        // The skill name holds double quotes and its line ends in CRLF. "skipped" has no commas
        // and must not count as a row.
        folder.Write("DAT/charskill.dat", "Fire \"hot\",0,3,1,0,40,5,0,-1\r\nskipped\n");
        // The weapon name is two non-ASCII bytes followed by a backslash, to exercise escaping.
        folder.Write("DAT/wepon.dat", "\xC0\xD9\\,10,2,1,2,3,4,5,6,7,8,-1\n");
        // The three columns after the 22 required ones set level 3, nextExp 50 and troopCount 7.
        folder.Write("DAT/Char.dat", "Arn,100,20,1,2,3,4,5,6,7,8,9,10,11,12,-1,0,1,2,3,4,5,3,50,7\n");
        folder.Write("DAT/monster.dat", "Rat,30,0,1,1,1,1,1,1,0,40,5,6,0,-1,2,-1,-1,-1,-1,-1,-1\n");
        folder.Write("DAT/dungeon.dat", "0,0,0,0,0,0,0\n0,2,2,0,30,1,1\n");
    }

    TestGameFolder folder;
};

TEST_F(DataToolTest, DatDumpListsEveryTableInLoadOrder)
{
    // --raw prints the stored bytes with quotes and backslashes escaped and non-ASCII bytes as
    // lowercase \x pairs. Each table prints a "[file] count" header, in load order. Missing files
    // show a count of 0. Unit rows print current and maximum side by side, as in "10 10 2 2".
    ProgramResult r = RunTool("dat dump " + folder.Root().string() + " --raw");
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

TEST_F(DataToolTest, DatDumpShowsTheGamesTextAsUtf8UnlessRaw)
{
    ProgramResult r = RunTool("dat dump " + folder.Root().string());
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\n0 \"\xe8\x95\xbe\\\\\" 10 10 2 2"), std::string::npos) << r.out;
    // Without --raw the name is converted to UTF-8 and the backslash is still escaped. A
    // misspelled option gives status 2.
    EXPECT_EQ(RunTool("dat dump " + folder.Root().string() + " --rare").status, 2);
}

TEST_F(DataToolTest, SaveNewWritesANewGameThatSaveDumpPrints)
{
    std::filesystem::path out = folder.Root() / "new.dat";
    // The new game is a file of exactly kSaveImageSize bytes, built from the folder's char.dat.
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
    // A new game starts with current hp at its maximum of 100 and with level 3 from char.dat's
    // optional column. The dump begins with character 0's name.
    EXPECT_EQ(dump.out.rfind("char 0 name \"Arn\"\n", 0), 0u);

    // A file shorter than a save image is refused with status 1 and no output; no arguments at all
    // gives status 2.
    folder.Write("short.dat", std::string(100, '\0'));
    ProgramResult refused = RunTool("save dump " + (folder.Root() / "short.dat").string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(RunTool("save dump").status, 2);
}

// A new game's slot to change, and a hard link to it: a write in place would show through the
// link, a new file renamed over the slot leaves the link with the old bytes.
class SaveSetTest : public DataToolTest {
protected:
    // The hard link shares the slot's bytes as long as the slot file is changed in place.
    SaveSetTest()
    {
        EXPECT_EQ(RunTool("save new " + folder.Root().string() + " " + slot.string()).status, 0);
        std::filesystem::create_hard_link(slot, before);
    }

    ProgramResult Set(const std::string& assignments)
    {
        return RunCorvanTool("save set " + slot.string() + " " + assignments, true);
    }
    // Dumps are compared line by line, so every field has its own line with a stable name.
    std::string Dump() { return RunTool("save dump " + slot.string()).out; }
    std::string Bytes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path slot = folder.Root() / "slot.dat";
    std::filesystem::path before = folder.Root() / "before.dat";
};

TEST_F(SaveSetTest, ChangesEveryKindOfFieldByItsDumpName)
{
    const std::string old = Dump();
    // "阿恩" in UTF-8 is stored as its two code page 936 characters.
    ProgramResult r = Set("week=3 kingdomValues.0=5000 kingdomValues.4=-7 char.2.hp=10 char.15.skills.6=2 "
                          "'char.0.name=\xe9\x98\xbf\xe6\x81\xa9' scriptFlags.18=2147483647 char.1.nextExp=-2147483648");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string now = Dump();
    for (const char* line : {"\nweek 3\n", "\nkingdomValues 5000 0 0 0 -7\n", "\nchar 2 hp 10\n",
                             "\nchar 15 skills 0 0 0 0 0 0 2\n", "\nchar 1 nextExp -2147483648\n"})
        EXPECT_NE(now.find(line), std::string::npos) << line << now;
    EXPECT_EQ(now.rfind("char 0 name \"\xe9\x98\xbf\xe6\x81\xa9\"\n", 0), 0u) << now;
    // The raw dump shows the stored name bytes instead of their UTF-8 form.
    EXPECT_EQ(RunTool("save dump " + slot.string() + " --raw").out.rfind("char 0 name \"\\xb0\\xa2\\xb6\\xf7\"\n", 0), 0u);
    EXPECT_NE(now.find(" 2147483647\n"), std::string::npos);
    // Nothing else moved: only the seven lines of the fields set differ.
    std::istringstream oldLines(old), newLines(now);
    int differing = 0;
    // Stops at the shorter dump; both come from images of the same size.
    for (std::string o, n; std::getline(oldLines, o) && std::getline(newLines, n);)
        differing += o != n;
    EXPECT_EQ(differing, 7);

    // Written through a new file renamed into place, with no temporary file left behind.
    EXPECT_NE(Bytes(slot), Bytes(before));
    EXPECT_EQ(std::filesystem::file_size(before), kSaveImageSize);
    EXPECT_EQ(std::filesystem::file_size(slot), kSaveImageSize);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        files += entry.is_regular_file();
    // Only slot.dat and before.dat remain in the folder: no temporary file is left behind.
    EXPECT_EQ(files, 2);
}
// The names the dump prints and the numbers scripts use name the same fields as the dotted names.
TEST_F(SaveSetTest, TakesTheDumpsNamesAndScriptVariableNumbers)
{
    // Spaces can replace the dots of the dotted names, and a doubled space still parses. flag.114
    // and the bare number 115 set the first two script flags, and var.8 sets week.
    ProgramResult r = Set("'char 2 hp=10' 'kingdomValues 4=-7' flag.114=1 115=2 var.8=6 'char 3  mp=4'");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string now = Dump();
    for (const char* line : {"\nchar 2 hp 10\n", "\nweek 6\n", "\nchar 3 mp 4\n"})
        EXPECT_NE(now.find(line), std::string::npos) << line << now;
    const size_t kingdom = now.find("\nkingdomValues ");
    ASSERT_NE(kingdom, std::string::npos) << now;
    // The last number on the kingdomValues line, element 4, is -7.
    EXPECT_EQ(now.substr(now.find('\n', kingdom + 1) - 3, 4), " -7\n") << now;
    EXPECT_NE(now.find("\nscriptFlags 1 2 0"), std::string::npos) << now;

    struct Case {
        const char* assignment;
        const char* message;
    } refused[] = {
        {"flag.137=1", "not kept in a save slot"},
        {"flag.1000=1", "designates no game value"},
        {"flag.1024=1", "flag.1 to flag.1023"},
        {"0=1", "no field 0"},
    };
    // Script numbers refused: one not kept in a slot, one that names no value, one past the range
    // 1 to 1023, and 0.
    for (const Case& c : refused) {
        r = Set(std::string("'") + c.assignment + "'");
        EXPECT_EQ(r.status, 1) << c.assignment;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.assignment << ": " << r.out;
    }
}

TEST_F(SaveSetTest, RefusesUnknownNamesAndValuesOutOfRangeAndWritesNothing)
{
    struct Case {
        const char* assignment;
        const char* message;
    } cases[] = {
        {"weeks=3", "no field weeks"},
        {"week", "week: not NAME=VALUE"},
        {"week=2147483648", "week: '2147483648' is not a whole number"},
        {"week=-2147483649", "is not a whole number"},
        {"week=3x", "'3x' is not a whole number"},
        {"week=", "'' is not a whole number"},
        {"week.0=1", "no field week.0"},
        {"kingdomValues=5", "kingdomValues names a list: add the element, kingdomValues.0 to kingdomValues.4"},
        {"kingdomValues.5=1", "no field kingdomValues.5 (elements 0 to 4)"},
        {"kingdomValues.-1=1", "elements 0 to 4"},
        {"char.16.hp=1", "characters are char.0 to char.15"},
        {"char.2=1", "no field char.2"},
        {"char.2.gold.0=1", "no field char.2.gold.0"},
        {"hp=1", "no field hp"},
        {"char.0.name=abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "char.0.name: at most"},
        {"char.0.name=\xff", "not UTF-8 that code page 936 can hold"},
    };
    const std::string old = Bytes(slot);
    for (const Case& c : cases) {
        // A good assignment beside the refused one is not written either.
        ProgramResult r = Set(std::string("week=9 '") + c.assignment + "'");
        EXPECT_EQ(r.status, 1) << c.assignment;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.assignment << ": " << r.out;
        // A refused set leaves the slot's bytes unchanged.
        EXPECT_EQ(Bytes(slot), old) << c.assignment;
    }
    // An empty assignment list is a usage error, status 2.
    EXPECT_EQ(Set("").status, 2);
    folder.Write("short.dat", std::string(100, '\0'));
    // A file shorter than a save image is refused, and its 100 bytes stay as they were.
    EXPECT_EQ(RunTool("save set " + (folder.Root() / "short.dat").string() + " week=1").status, 1);
    EXPECT_EQ(Bytes(folder.Root() / "short.dat"), std::string(100, '\0'));
}

} // namespace
