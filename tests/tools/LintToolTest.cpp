#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/TextEncoding.h"
#include "platform/FileLookup.h"

namespace fs = std::filesystem;

namespace {

ProgramResult RunLint(const std::string& args)
{
    return RunCorvanTool("lint " + args, true);
}

const fs::path kDemo = fs::path(CORVAN_BINARY_DIR) / "demo";

// A copy of the built demo that a test may break, removed at the end.
class DemoCopy {
public:
    DemoCopy() : m_root(fs::temp_directory_path() / ("corvan-lint-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        for (const char* dir : {"SIN", "DAT", "BMP", "MUSIC"})
            fs::copy(kDemo / dir, m_root / dir, fs::copy_options::recursive);
    }
    ~DemoCopy() { fs::remove_all(m_root); }
    const fs::path& Root() const { return m_root; }

    // A script as plain text: a stored (complemented) one is turned back first.
    std::string Script(const std::string& name) const
    {
        std::ifstream in(m_root / "SIN" / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty() && bytes[0] != '#')
            for (char& c : bytes)
                c = char(~static_cast<unsigned char>(c));
        return bytes;
    }
    void WriteScript(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_root / "SIN" / name, std::ios::binary) << text;
    }
    // Renames a label so that the script no longer has it.
    void DropLabel(const std::string& script, const std::string& label) const
    {
        std::string text = Script(script);
        const std::string line = "\n#LABEL " + label + "\n";
        size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << script << " has no label " << label;
        text.replace(at, line.size(), "\n#LABEL " + label + "_GONE\n");
        WriteScript(script, text);
    }
    // Appends lines to a script or table; returns the file line the first of them lands on.
    int Append(const std::string& relative, std::string lines) const
    {
        const bool script = relative.starts_with("SIN/");
        std::string text = script ? Script(relative.substr(4)) : Read(relative);
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        const int line = 1 + int(std::count(text.begin(), text.end(), '\n'));
        if (script)
            WriteScript(relative.substr(4), text + lines);
        else
            std::ofstream(m_root / relative, std::ios::binary) << text + lines;
        return line;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    fs::path m_root;
};

// The output lines that contain every one of the parts.
int CountLines(const std::string& out, const std::vector<std::string>& parts)
{
    int count = 0;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool all = true;
        for (const std::string& p : parts)
            all = all && line.find(p) != std::string::npos;
        count += all;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return count;
}

} // namespace

TEST(Lint, TheDemoIsClean)
{
    ProgramResult r = RunLint(kDemo.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(Lint, BadCommandLinesExitTwo)
{
    for (const std::string& args : {std::string(""), std::string("--help"), kDemo.string() + " extra",
                                    (kDemo / "no-such-folder").string()}) {
        ProgramResult r = RunLint(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("lint"), std::string::npos) << args;
    }
}

// One fault of each kind planted in a copy of the demo; each must come out as its own finding.
TEST(Lint, FindsEachPlantedFault)
{
    DemoCopy demo;
    SetGameFolder(demo.Root());
    LoadDataTables();
    const std::string ruler0 = g_characters.at(0).name, ruler1 = g_characters.at(1).name,
                      ruler2 = g_characters.at(2).name;
    const std::string monster0 = g_monsters.at(0).name;
    const DungeonFloorRecord floor1 = g_dungeonFloors.at(1), floor2 = g_dungeonFloors.at(2);
    auto firstOffered = [](const std::vector<UnitRecord>& table, int ruler) {
        for (int b = 1; b <= 13; ++b)
            if (const UnitRecord* u = TableRow(table, 13 * ruler + b - 1); u && u->gold >= 0)
                return b;
        return 0;
    };
    const int weaponCell = firstOffered(g_weapons, 0), accessoryCell = firstOffered(g_accessories, 2);
    ASSERT_GT(weaponCell, 0);
    ASSERT_GT(accessoryCell, 0);
    const std::string sprite = g_battleSpriteBitmaps.at(size_t(g_monsters.at(0).sprite));

    // Labels the modes build.
    const std::string stepLabel = "F_TEXT" + std::to_string(floor1.stepText);
    const std::string searchLabel = "SERACH" + std::to_string(floor2.searchText);
    const std::string weaponLabel = ruler0 + "_WEPON" + std::to_string(weaponCell) + "_BUY_OK";
    const std::string accessoryLabel = ruler2 + "_ACC" + std::to_string(accessoryCell) + "_BUY_OK";
    demo.DropLabel("prom.sin", "KARI");
    demo.DropLabel("prom.sin", "CHOICE_OK");
    demo.DropLabel("main.sin", "END");
    demo.DropLabel("maze.sin", "ACT_NG_" + ruler0);
    demo.DropLabel("maze.sin", stepLabel);
    demo.DropLabel("maze.sin", searchLabel);
    demo.DropLabel("battle.sin", monster0 + "_LOSE");
    demo.DropLabel("levelup.sin", ruler1 + "_5");
    {
        // A level-up scene that ends before it raises the level.
        std::string levelup = demo.Script("levelup.sin");
        const std::string label = "\n#LABEL " + ruler2 + "_7\n";
        ASSERT_NE(levelup.find(label), std::string::npos);
        levelup.insert(levelup.find(label) + label.size(), "#END\n");
        demo.WriteScript("levelup.sin", levelup);
    }
    demo.DropLabel("shop.sin", "SHOP_START");
    demo.DropLabel("shop.sin", "ITEM3_BUY_OK");
    demo.DropLabel("shop.sin", weaponLabel);
    demo.DropLabel("shop.sin", accessoryLabel);

    // Statements: targets, assets and numbered variables.
    // The first line ends in a byte the reader takes for a lead byte, so its line end joins
    // it to the second: the findings must still name file lines.
    const int at = 2 + demo.Append("SIN/staff.sin", "swallowed \x82\xA0\n"
                                                "runs on here\n"
                                                "#JMP NOWHERE_J\n"
                                                "#SUB NOWHERE_S\n"
                                                "#IF 1==1,NOWHERE_T,NOWHERE_E\n"
                                                "#SEL 2\n"
                                                "#S Go,NOWHERE_C\n"
                                                "not a choice line\n"
                                                "#PICTURE no_picture.bmp\n"
                                                "#LAY no_layer.bmp,1,2\n"
                                                "#MUSIC no_music.mid\n"
                                                "#SOUND no_sound.wav\n"
                                                "#SOUND\n"
                                                "#$1000=1\n"
                                                "#$ 2000 = 1\n"
                                                "#ALIAS lost,1001\n"
                                                "#$lost=$lost+1\n");
    // Files the boot and the tables name.
    ASSERT_TRUE(fs::remove(*FileLookup(demo.Root()).Resolve("BMP\\parts1.bmp")));
    ASSERT_TRUE(fs::remove(*FileLookup(demo.Root()).Resolve("BMP\\" + sprite)));
    // Table cells that point past another table.
    const int floorLine = demo.Append("DAT/dungeon.dat", "0,99,0,0,0,1,1\n");
    const int monsterLine = demo.Append("DAT/monster.dat", "Ghost,10,0,1,1,1,1,1,1,0,40,5,6,0,-1,77,-1,-1,-1,-1,-1,-1\n");

    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(r.status, 1);
    const std::string staff = "SIN/staff.sin:";
    const std::vector<std::vector<std::string>> expected = {
        {"SIN/prom.sin:1: ", "\"KARI\""},
        {"SIN/prom.sin:1: ", "\"CHOICE_OK\""},
        {"SIN/main.sin:1: ", "\"END\""},
        {"SIN/maze.sin:1: ", "\"ACT_NG_" + ruler0 + "\"", "DAT/char.dat:1"},
        {"SIN/maze.sin:1: ", "\"" + stepLabel + "\"", "DAT/dungeon.dat:2"},
        {"SIN/maze.sin:1: ", "\"" + searchLabel + "\"", "DAT/dungeon.dat:3"},
        {"SIN/battle.sin:1: ", "\"" + monster0 + "_LOSE\"", "DAT/monster.dat:1"},
        {"SIN/levelup.sin:1: ", "\"" + ruler1 + "_5\""},
        {"SIN/levelup.sin:", "\"" + ruler2 + "_7\"", "does not raise the level"},
        {"SIN/shop.sin:1: ", "\"SHOP_START\""},
        {"SIN/shop.sin:1: ", "\"ITEM3_BUY_OK\""},
        {"SIN/shop.sin:1: ", "\"" + weaponLabel + "\"", "DAT/wepon.dat"},
        {"SIN/shop.sin:1: ", "\"" + accessoryLabel + "\"", "DAT/acc.dat"},
        {staff + std::to_string(at) + ": ", "#JMP", "\"NOWHERE_J\""},
        {staff + std::to_string(at + 1) + ": ", "#SUB", "\"NOWHERE_S\""},
        {staff + std::to_string(at + 2) + ": ", "#IF", "\"NOWHERE_T\""},
        {staff + std::to_string(at + 2) + ": ", "#IF", "\"NOWHERE_E\""},
        {staff + std::to_string(at + 4) + ": ", "#S", "\"NOWHERE_C\""},
        {staff + std::to_string(at + 3) + ": ", "#SEL item 2", "Detected Error"},
        {staff + std::to_string(at + 6) + ": ", "\"BMP\\no_picture.bmp\""},
        {staff + std::to_string(at + 7) + ": ", "\"BMP\\no_layer.bmp\""},
        {staff + std::to_string(at + 8) + ": ", "\"MUSIC\\no_music.mid\""},
        {staff + std::to_string(at + 9) + ": ", "\"MUSIC\\no_sound.wav\""},
        {staff + std::to_string(at + 10) + ": ", "\"MUSIC\\\""},
        {staff + std::to_string(at + 11) + ": ", "numbered variable 1000 "},
        {staff + std::to_string(at + 12) + ": ", "numbered variable 2000 "},
        {staff + std::to_string(at + 14) + ": ", "numbered variable 1001 ", "\"lost\""},
        {"BMP/parts1.bmp:1: ", "boot"},
        {"DAT/monster.dat:1: ", "\"BMP\\" + sprite + "\""},
        {"DAT/dungeon.dat:" + std::to_string(floorLine) + ": ", "monster 2 99"},
        {"DAT/monster.dat:" + std::to_string(monsterLine) + ": ", "skill 1 77"},
    };
    for (std::vector<std::string> parts : expected) {
        // Findings are printed in UTF-8; the tables hold the names in GBK.
        for (std::string& part : parts)
            part = GbkToUtf8(part);
        EXPECT_EQ(CountLines(r.out, parts), 1) << parts[0] << parts[1] << "\n" << r.out;
    }
}

// Skill values the battle clamps are named at their rows; the demo's own do not come up.
TEST(Lint, FindsSkillValuesTheBattleClamps)
{
    DemoCopy demo;
    const int line = demo.Append("DAT/monsterskill.dat", "Volley,0,5,0,0,2147483647,0,0,-1\n"
                                                         "Flurry,0,5,0,0,12,0,0,-1\n"
                                                         "Pair,0,5,0,0,3,0,0,-1\n"
                                                         "Heal,1,5,0,0,12,0,0,-1\n"
                                                         "Sloth,0,0,0,-2000000000,5,0,0,-1\n");
    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(r.status, 1);
    const std::string at = "DAT/monsterskill.dat:";
    const std::vector<std::vector<std::string>> expected = {
        {at + std::to_string(line) + ": ", "power 2147483647 with target 5", "keeps 10"},
        {at + std::to_string(line) + ": ", "power 2147483647 meets the end of the 32-bit range"},
        {at + std::to_string(line + 1) + ": ", "power 12 with target 5", "keeps 10"},
        {at + std::to_string(line + 4) + ": ", "delay -2000000000 meets the end"},
    };
    for (const std::vector<std::string>& parts : expected)
        EXPECT_EQ(CountLines(r.out, parts), 1) << parts[0] << parts[1] << "\n" << r.out;
    for (int quiet : {line + 2, line + 3})
        EXPECT_EQ(CountLines(r.out, {at + std::to_string(quiet) + ": "}), 0) << quiet << "\n" << r.out;
}

// A ruler whose table level is the largest 32-bit value: the label lint looks for is the one
// the battle builds, whose level stops there, not one past it.
TEST(Lint, LevelUpLabelsAtTheLargestLevel)
{
    DemoCopy demo;
    std::string chars = demo.Read("DAT/char.dat");
    const size_t lineEnd = chars.find_first_of("\r\n");
    size_t cut = lineEnd;
    for (int fields = 0; fields < 3; ++fields)
        cut = chars.rfind(',', cut - 1);
    const std::string name = chars.substr(0, chars.find(','));
    chars.replace(cut, lineEnd - cut, ",2147483647,1,0");  // level, next-level mark, troops
    std::ofstream(demo.Root() / "DAT/char.dat", std::ios::binary) << chars;

    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(CountLines(r.out, {"SIN/levelup.sin:1: ", GbkToUtf8("\"" + name + "_2147483647\""),
                                 "ruler 0 reaching level 2147483647"}),
              1)
        << r.out;
}

// A loop with no line that waits for the player, and no way out, is found at the jump that
// closes it; loops that show text, offer a way out or end are not.
TEST(Lint, FindsLoopsThatNeverWaitForThePlayer)
{
    struct Case {
        const char* name;
        std::string lines;
        bool reported;
    } cases[] = {
        {"commands only", "#LABEL SPIN_A\n#MUSIC open.mid\n#PICTURE TITLE.BMP\n#FOO\n#JMP SPIN_A\n", true},
        {"a label jumping to itself", "#LABEL SPIN_B\n#JMP SPIN_B\n", true},
        {"a line of text inside", "#LABEL SPIN_C\n#MUSIC open.mid\nHello\n#JMP SPIN_C\n", false},
        {"a condition that can leave", "#LABEL SPIN_D\n#$1=1\n#IF $1==1,SPIN_D,\n#END\n", false},
        {"a choice inside", "#LABEL SPIN_E\n#SEL 1\n#S Go,SPIN_E\n#JMP SPIN_E\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoCopy demo;
        const int at = demo.Append("SIN/staff.sin", c.lines);
        const int jump = at + int(std::count(c.lines.begin(), c.lines.end(), '\n')) - 1;
        ProgramResult r = RunLint(demo.Root().string());
        const std::string where = c.reported ? "SIN/staff.sin:" + std::to_string(jump) + ": " : "SIN/staff.sin:";
        EXPECT_EQ(CountLines(r.out, {where, "never reaches a line that waits"}), c.reported ? 1 : 0) << r.out;
    }
}

// What a script's bytes or a folder are, said as such: a byte order mark, CR-only line ends, and
// a folder the game cannot list (its files are not "missing").
TEST(Lint, SaysWhatAFileOrFolderIsWhenTheGameCannotReadIt)
{
    DemoCopy demo;
    demo.WriteScript("shop.sin", "\xEF\xBB\xBF#%%\r\nhello\r\n");
    demo.WriteScript("staff.sin", "#%%\rthe end\r");
    fs::remove_all(demo.Root() / "BMP");
    fs::create_symlink("BMP", demo.Root() / "BMP");  // a folder that cannot be listed, even by root
    const ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {"SIN/shop.sin:1:", "begins with a UTF-8 byte order mark"}), 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {"SIN/staff.sin:1:", "lines end in CR alone"}), 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {"BMP:1:", "folder cannot be read (too many levels of symbolic links)"}), 1) << r.out;
    EXPECT_GT(CountLines(r.out, {"picture cannot be read: its folder BMP cannot be read"}), 0) << r.out;
    EXPECT_EQ(CountLines(r.out, {"picture missing"}), 0) << r.out;
}

// What the reader makes of a line against what the writer wrote: each row is planted in a copy
// of the demo (written here in UTF-8, stored in code page 936) and must be reported at its line
// with the words that say what to fix; rows with no words must stay clean.
TEST(Lint, ReportsWhereTheReaderAndTheWriterDisagree)
{
    struct Row {
        const char* name;
        std::string lines;
        int line;                        // of the finding, from the row's first line
        std::vector<std::string> words;  // empty: no finding on the row's lines
    } rows[] = {
        // The newcomer's lines.
        {"a comment swallows a label", "%% 商店\n#LABEL SHOP_X\n#END\n#JMP SHOP_X\n", 0,
         {"line end swallowed", "label is lost", "two spaces"}},
        {"the jump names where the label went", "%% 商店\n#LABEL SHOP_Y\n#END\n#JMP SHOP_Y\n", 3,
         {"\"SHOP_Y\" names no label", "written on line"}},
        {"a speaker who cannot speak", ",村民 你好\n", 0, {"speaker name \"村民\"", "cannot speak"}},
        {"a choice that loses its label", "#SEL 1\n#S 先去码头问问老渔夫,ASK_FISHER\n", 1, {"ASK_FISHER", "is lost"}},
        {"an unknown command", "#FOO bar\n", 0, {"warning: unknown command \"#FOO\""}},
        {"a misspelt command", "#PICTUR harbor.bmp\n", 0, {"\"#PICTUR\"", "did you mean #PICTURE?"}},
        {"a monster with no row", "#FINIT 99,0\n", 0, {"monster 99 has no row", "DAT/monster.dat"}},
        {"an operand missing", "#$gold=$1+\n", 0, {"right operand is empty"}},
        {"two operations", "#$gold=10-3+1\n", 0, {"\"3+1\"", "reads as 3"}},
        {"a condition with no comparison", "#IF $1,L1,L2\n#LABEL L1\n#LABEL L2\n", 0, {"no comparison"}},
        {"a choice with no label", "#SEL 1\n#S one\n", 1, {"choice \"one\" has no label"}},
        {"a choice line outside a choice", "#S two,L3\n#LABEL L3\n", 0, {"outside a #SEL"}},
        {"a text too long for its balloon", std::string(",x ") + [] {
             std::string t;
             for (int i = 0; i < 150; ++i)
                 t += "很";
             return t;
         }() + "\n", 0, {"too long for its balloon"}},
        {"a label with no space", "##NAMED\n#JMP NAMED\n", 1, {"write \"## NAMED\""}},
        {"a label line with no space", "##UNNAMED\n", 0, {"warning: \"##UNNAMED\" names the empty label"}},
        // Lines that read as written.
        {"a negative number", "#$gold=-5\n#$gold=$gold*-2\n", 0, {}},
        {"a choice that goes on on purpose", "#SEL 1\n#S one,\n", 0, {}},
        {"a comment padded clear of the reader", "%% 商店  \n", 0, {}},
    };
    DemoCopy demo;
    std::vector<int> at;
    std::vector<int> counts;
    for (const Row& r : rows) {
        const std::string lines = *Utf8ToGbk(r.lines);
        at.push_back(demo.Append("SIN/staff.sin", lines));
        counts.push_back(int(std::count(lines.begin(), lines.end(), '\n')));
    }
    ProgramResult result = RunLint(demo.Root().string());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        if (r.words.empty()) {
            for (int k = 0; k < counts[i]; ++k)
                EXPECT_EQ(CountLines(result.out, {"SIN/staff.sin:" + std::to_string(at[i] + k) + ": "}), 0)
                    << result.out;
            continue;
        }
        std::vector<std::string> parts{"SIN/staff.sin:" + std::to_string(at[i] + r.line) + ": "};
        parts.insert(parts.end(), r.words.begin(), r.words.end());
        EXPECT_EQ(CountLines(result.out, parts), 1) << result.out;
    }
}

// A script saved as UTF-8 is named as such, with the command that converts it, and nothing else
// is said about its lines.
TEST(Lint, NamesAUtf8Script)
{
    DemoCopy demo;
    demo.WriteScript("staff.sin", "#%% staff\n#LABEL A\n,村民 你好\n#UFACE 0,0\n");
    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(CountLines(r.out, {"SIN/staff.sin:3: ", "UTF-8", "corvan-tool sin to-game"}), 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {"SIN/staff.sin:", "speaker"}), 0) << r.out;
}

// Music the game cannot play is reported with what it is: another format under a .mid name, or
// a MIDI file the synthesizer's own loader refuses (more tracks than it takes).
TEST(Lint, ReportsMusicThatIsNotMidiOrThatTheSynthesizerRefuses)
{
    DemoCopy demo;
    std::vector<fs::path> pieces;
    for (const auto& entry : fs::directory_iterator(demo.Root() / "MUSIC"))
        if (entry.path().extension() == ".mid")
            pieces.push_back(entry.path());
    std::sort(pieces.begin(), pieces.end());
    ASSERT_GE(pieces.size(), 2u);
    std::ofstream(pieces[0], std::ios::binary) << std::string("OggS\0\x02\0\0\0\0\0\0\0\0", 14);
    std::string crowd = std::string("MThd\0\0\0\x06\0\x01\0\xC8\x01\xE0", 14);
    const std::string track("MTrk\0\0\0\x0C\x00\x90\x3C\x64\x60\x80\x3C\x00\x00\xFF\x2F\x00", 20);
    for (int t = 0; t < 200; ++t)
        crowd += track;
    std::ofstream(pieces[1], std::ios::binary) << crowd;

    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(r.status, 1) << r.out;
    const auto lineAbout = [&](const fs::path& piece) {
        const size_t at = r.out.find(piece.filename().string());
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
    };
    EXPECT_NE(lineAbout(pieces[0]).find("not a MIDI file: this is OGG data"), std::string::npos) << r.out;
    EXPECT_NE(lineAbout(pieces[1]).find("the synthesizer refuses"), std::string::npos) << r.out;
}

// Warnings (a line the game ignores, a note on style) are printed but fail only with --strict or
// -Werror; errors always fail. Each finding says which it is, as compilers do.
TEST(Lint, WarningsFailOnlyWhenAskedTo)
{
    DemoCopy demo;
    const int warned = demo.Append("SIN/staff.sin", "#FOO bar\n");
    const std::string warning =
        "SIN/staff.sin:" + std::to_string(warned) + ": warning: unknown command \"#FOO\"; the game ignores the line";
    const struct {
        const char* options;
        int status;
    } kWarnedRuns[] = {{"", 0}, {" --strict", 1}, {" -Werror", 1}};
    for (const auto& run : kWarnedRuns) {
        ProgramResult r = RunCorvanTool("lint " + demo.Root().string() + run.options);
        EXPECT_EQ(r.status, run.status) << run.options << "\n" << r.out;
        EXPECT_EQ(r.out, warning + "\n") << run.options;
    }

    const int failed = demo.Append("SIN/staff.sin", "#JMP NOWHERE\n");
    ProgramResult r = RunLint(demo.Root().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {"SIN/staff.sin:" + std::to_string(failed) + ": error: ", "\"NOWHERE\""}), 1) << r.out;
    EXPECT_EQ(CountLines(r.out, {warning}), 1) << r.out;
    EXPECT_NE(r.out.find("1 error and 1 warning"), std::string::npos) << r.out;
}
