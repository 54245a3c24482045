/*
 * Tests the row check of the data tables and how the loader reports what it finds. CheckTableLine
 * takes a table index and one line and returns nothing for a sound row, or one message naming the
 * first bad column. LoadDataTables passes each fault, with its file and line, to a callback;
 * LoadCollecting gathers them so the test can compare the report with the rows that actually
 * loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGameFolder.h"
#include "data/DataTables.h"
#include "data/TableCheck.h"

namespace {

struct Fault {
    std::string file;
    int line;
    std::string message;
};

std::vector<Fault> LoadCollecting()
{
    std::vector<Fault> faults;
    LoadDataTables([&](std::string_view file, int line, const std::string& message) {
        faults.push_back({std::string(file), line, message});
    });
    return faults;
}

// A char.dat row of 22 fields with every skill column -1; the cases add up to 3 optional columns
// to reach the 25 a row may have.
const std::string kChar = "A,10,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1,-1,-1";

// Each kind of row fault gets one message naming the column, and the row loads exactly as it
// did before the check existed.
TEST(TableCheck, EachFaultyRowNamesItsFirstBadColumn)
{
    struct Case {
        const char* name;
        int table;  // index into kDataTableFiles
        std::string line;
        const char* message;  // a part of the message; "" for a sound row
    } cases[] = {
        {"sound skill row", 0, "Fire,0,3,1,0,40,5,0,-1\n", ""},
        {"blank line", 0, " \r\n", ""},
        {"a word for a number", 0, "Fire,0,abc,1,0,40,5,0,-1\n", "field \"target\": \"abc\" is not a number; read as 0"},
        {"digits then a word", 2, "Sword,1,2,3,4,5,6,7,8,9,10,12abc\n", "field \"gold\": \"12abc\" is not a number; read as 12"},
        {"past 32 bits", 0, "Fire,0,3,1,0,99999999999,5,0,-1\n", "field \"power\": 99999999999 is out of range; read as 2147483647"},
        {"negative past 32 bits", 7, "0,0,0,0,-2147483649,1,1\n", "field \"encounterChance\": -2147483649 is out of range"},
        {"the extremes fit", 7, "0,0,0,0,-2147483648,2147483647,1\n", ""},
        {"too few fields", 7, "0,2,2\n", "field \"monster4\" missing: the row has 3 fields of 7 and is skipped"},
        {"text without commas", 0, "comment\n", "field \"effect\" missing"},
        {"too many fields", 0, "Fire,0,3,1,0,40,5,0,-1,junk\n", "10 fields where a row has 9"},
        {"character row with its optional columns", 4, kChar + ",2,100,5\n", ""},
        {"character row past them", 4, kChar + ",2,100,5,9\n", "26 fields where a row has 25"},
        {"a name that does not fit", 2, std::string(45, 'x') + ",1,2,3,4,5,6,7,8,9,10,11\n", "field \"name\": longer than 39 bytes"},
        {"row cut short at the end", 4, "A,10,0,0", "row cut short at the end of the file: field \"defence\" missing"},
        {"last row complete without its LF", 0, "Fire,0,3,1,0,40,5,0,-1", ""},
    };
    // An empty expected message means the check must find nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> fault = CheckTableLine(c.table, c.line);
        if (*c.message == '\0')
            EXPECT_FALSE(fault) << *fault;
        else
            EXPECT_NE(fault.value_or("").find(c.message), std::string::npos) << fault.value_or("(none)");
    }
}

// The loader tells every fault with FILE:LINE, counting skipped and blank lines, and still
// loads the rows as before; tables the game cannot play with are named as a whole.
TEST(TableCheck, LoaderReportsFileAndLineAndKeepsTheRows)
{
    TestGameFolder folder;
    folder.Write("DAT/charskill.dat", "Fire,0,3,1,0,40,5,0,-1\n\nIce,x,3,1,0,40,5,0,-1\r\nWind,0\nBolt,1,2,3,4,5,6,7,8");
    folder.Write("DAT/char.dat", "");
    folder.Write("DAT/dungeon.dat", "0,0,0,0,0,0,0\n");
    const std::vector<Fault> faults = LoadCollecting();

    ASSERT_EQ(g_charSkills.size(), 3u);
    EXPECT_EQ(g_charSkills[1].effect, 0);
    EXPECT_EQ(g_charSkills[2].useLimit, 8);
    std::vector<std::string> said;
    for (const Fault& f : faults)
        said.push_back(f.file + ":" + std::to_string(f.line) + ": " + f.message.substr(0, f.message.find(':')));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "DAT\\charskill.dat:3: field \"effect\"",
                        "DAT\\charskill.dat:4: field \"target\" missing",
                        "DAT\\char.dat:0: has 0 rows; a new game takes its 16 characters from the first 16",
                        "DAT\\dungeon.dat:0: has 1 rows; the dungeon's first floor is row 2 (row 1 is never read)",
                    }));
}

} // namespace
