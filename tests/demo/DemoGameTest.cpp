// The bundled demo game as the build leaves it in CORVAN_DEMO_DIR: every table line becomes a
// row, every label a mode or a statement names exists, and every scene a mode can start runs
// to its "#END" with its references expanded and its speakers known to the face table; no
// shown text carries a string variable, which a translation could not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/TextEncoding.h"
#include "platform/FileLookup.h"
#include "script/ScriptEngine.h"

namespace {

const std::filesystem::path kDemo = CORVAN_DEMO_DIR;

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DemoGame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetGameFolder(kDemo);
        LoadDataTables();
    }

    // A script with a variable table of real cells, gold in the treasury.
    struct Script {
        CScriptEngine engine;
        std::vector<int32_t> cells = std::vector<int32_t>(kScriptVarCount, 0);
        ScriptVarTable table{};
        explicit Script(const char* file)
        {
            for (int n = 1; n < kScriptVarCount; ++n)
                table[size_t(n)] = &cells[size_t(n)];
            cells[1] = 5000;
            EXPECT_EQ(engine.Load((kDemo / "SIN" / file).string()), 1) << file;
            engine.SetVariableTable(&table);
        }
    };
};

bool IsSpeaker(const std::string& name)
{
    for (size_t i = 1; i < g_speakerNames.size(); ++i)
        if (name == g_speakerNames[i])
            return true;
    return false;
}

struct Step {
    int code;
    ScriptArgs args;
    int count;
};

// Steps until "#END" or the end of the script, picking item `choice` at every choice.
// Gives up after `limit` steps (a scene that never ends is a fault).
std::vector<Step> RunScene(CScriptEngine& engine, int choice, int limit = 400)
{
    std::vector<Step> steps;
    while (int(steps.size()) < limit) {
        Step s{};
        s.code = int(engine.Step(s.args, &s.count));
        steps.push_back(s);
        if (s.code == int(ScriptCode::End))
            break;
        if (s.code == int(ScriptCode::Sel) || s.code == int(ScriptCode::YnSel))
            engine.SelectChoice(choice);
    }
    return steps;
}

// What the player sees of a step must be finished text: no "@name@" left, a known speaker.
void ExpectShownWell(const std::vector<Step>& steps, const std::string& where)
{
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().code, int(ScriptCode::End)) << where << " does not reach #END";
    for (const Step& s : steps) {
        if (s.code == int(ScriptCode::Continue))
            ADD_FAILURE() << where << ": unknown statement or missing label " << (s.count ? s.args[0] : "");
        if (s.code == int(ScriptCode::Text)) {
            EXPECT_EQ(s.args[0].find('@'), std::string::npos) << where << ": " << s.args[0];
        }
        if (s.code == int(ScriptCode::UpperSpeech) || s.code == int(ScriptCode::LowerSpeech)) {
            EXPECT_TRUE(IsSpeaker(s.args[0])) << where << ": speaker without a face";
            EXPECT_EQ(s.args[1].find('@'), std::string::npos) << where << ": " << s.args[1];
        }
    }
}

std::vector<int> Codes(const std::vector<Step>& steps)
{
    std::vector<int> codes;
    for (const Step& s : steps)
        codes.push_back(s.code);
    return codes;
}

size_t IndexOf(const std::vector<int>& codes, ScriptCode code)
{
    return size_t(std::find(codes.begin(), codes.end(), int(code)) - codes.begin());
}

TEST_F(DemoGame, EveryTableLineIsARow)
{
    const std::vector<size_t> rows = {g_charSkills.size(), g_monsterSkills.size(), g_weapons.size(),
                                      g_accessories.size(), g_characters.size(),   g_subunits.size(),
                                      g_monsters.size(),    g_dungeonFloors.size()};
    for (size_t t = 0; t < rows.size(); ++t) {
        const std::string bytes = ReadBytes(kDemo / "DAT" / kDataTableFiles[t]);
        size_t lines = 0;
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = std::min(bytes.find('\n', at), bytes.size());
            lines += end > at;
            at = end + 1;
        }
        EXPECT_GT(lines, 0u) << kDataTableFiles[t];
        EXPECT_EQ(rows[t], lines) << kDataTableFiles[t] << ": a line with too few fields was skipped";
    }
    EXPECT_EQ(g_weapons.size(), 39u);
    EXPECT_EQ(g_accessories.size(), 39u);
    EXPECT_EQ(g_characters.size(), 16u);
    EXPECT_EQ(g_subunits.size(), g_troopTypeNames.size());
    EXPECT_GE(g_dungeonFloors.size(), 2u);
}

TEST_F(DemoGame, TableRowsReferToRowsThatExist)
{
    auto checkSkills = [](const CharacterRecord& c, size_t tableSize) {
        for (int32_t s : c.skills)
            EXPECT_LT(s, int32_t(tableSize)) << c.name;
    };
    for (const CharacterRecord& c : g_characters) {
        EXPECT_TRUE(IsSpeaker(c.name)) << "character without a portrait: " << c.name;
        checkSkills(c, g_charSkills.size());
        EXPECT_LT(c.troopType, int32_t(g_subunits.size())) << c.name;
        EXPECT_LT(c.sprite, int32_t(g_battleSpriteBitmaps.size())) << c.name;
    }
    // Rulers level up from the start; everyone else never does.
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(g_characters[size_t(r)].nextExp, 0) << r;
    for (const CharacterRecord& m : g_monsters) {
        checkSkills(m, g_monsterSkills.size());
        EXPECT_GE(m.sprite, 0) << m.name;
        EXPECT_LT(m.sprite, int32_t(g_battleSpriteBitmaps.size())) << m.name;
        EXPECT_GT(m.maxHp, 0) << m.name;
    }
    for (size_t f = 1; f < g_dungeonFloors.size(); ++f)
        for (int32_t m : g_dungeonFloors[f].monsterSlot)
            EXPECT_LT(m, int32_t(g_monsters.size())) << "floor " << f;
}

TEST_F(DemoGame, ScriptsKeepTheirLinesAndNameOnlyLabelsThatExist)
{
    const char* files[] = {"main.sin", "staff.sin", "battle.sin", "maze.sin", "prom.sin", "shop.sin", "levelup.sin"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Script s(file);
        CScriptEngine& e = s.engine;
        // One stored form of each kind ships with the demo.
        EXPECT_EQ(e.IsComplemented(), std::strcmp(file, "battle.sin") == 0);
        // A line whose last character the double-byte rule misreads would swallow its line end.
        const std::string bytes = ReadBytes(kDemo / "SIN" / file);
        const char lineEnd = e.IsComplemented() ? char(~'\n') : '\n';
        EXPECT_EQ(e.GetLineCount(), int(std::count(bytes.begin(), bytes.end(), lineEnd)) + 1);

        auto expectLabel = [&](const std::string& name, int line) {
            EXPECT_NE(e.FindLabel(name), 0) << "line " << line << " names a missing label '" << name << "'";
        };
        for (int i = 0; i < e.GetLineCount(); ++i) {
            std::string line = e.GetLine(i);
            if (line.rfind("#JMP", 0) == 0 || line.rfind("#SUB", 0) == 0) {
                SplitFirst(line, ' ');
                expectLabel(line, i);
            } else if (line.rfind("#IF", 0) == 0) {
                std::string rest = line.size() > 4 ? line.substr(4) : "";
                rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
                SplitFirst(rest, ',');
                expectLabel(SplitFirst(rest, ','), i);
                expectLabel(rest, i);
            } else if (line.rfind("#S ", 0) == 0) {
                SplitFirst(line, ',');
                expectLabel(line, i);
            } else if (!line.empty() && line[0] == '@') {
                // Text that starts with a reference would be taken for a string assignment.
                std::string value = line.substr(1);
                const std::string name = SplitFirst(value, '=');
                EXPECT_TRUE(name.size() + 1 < line.size() && name.find('@') == std::string::npos)
                    << "line " << i << " is text that reads as a string assignment";
            } else if (!line.empty() && (line[0] == ',' || line[0] == '\'')) {
                std::string text = line.substr(1);
                EXPECT_TRUE(IsSpeaker(SplitFirst(text, ' '))) << "line " << i << ": speaker without a face";
            }
        }
    }
}

// A translation replaces a shown line as it stands in the script; a string variable's value is
// not a line of its own, so it would stay Chinese inside an English sentence. Numbers are fine.
TEST_F(DemoGame, ShownTextsReferToNoStringVariable)
{
    const char* files[] = {"main.sin", "staff.sin", "battle.sin", "maze.sin", "prom.sin", "shop.sin", "levelup.sin"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Script s(file);
        std::vector<std::string> lines;
        std::set<std::string> strings;
        for (int i = 0; i < s.engine.GetLineCount(); ++i) {
            lines.push_back(s.engine.GetLine(i));
            std::string value = lines.back();
            if (value.rfind('@', 0) == 0 && value.find('=') != std::string::npos) {
                value.erase(0, 1);
                strings.insert(SplitFirst(value, '='));
            }
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind('@', 0) == 0)
                continue;
            for (const std::string& name : strings)
                EXPECT_EQ(lines[i].find("@" + name + "@"), std::string::npos)
                    << "line " << i << " shows the string variable " << name;
        }
    }
}

// What a path through the main script met: its weeks, its fights, the picture its ending is told
// over (the picture before the ending's title line, "——结局...") and the flags it left.
struct StoryRun {
    std::vector<Step> steps;
    int weeks = 0;
    int fights = 0;
    std::string picture;
    std::string endingPicture;
};

// Plays the main script as the modes would: the choices in order, the fights' outcomes in order
// (true: lost, which the battle leaves in variable 113), and the clapper picked up in the
// dungeon during week `clapperWeek` (0: never).
StoryRun PlayStory(CScriptEngine& e, std::vector<int32_t>& cells, std::vector<int> choices, std::vector<bool> lost,
                   int clapperWeek)
{
    StoryRun run;
    while (run.steps.size() < 600) {
        Step step{};
        step.code = int(e.Step(step.args, &step.count));
        run.steps.push_back(step);
        const auto code = ScriptCode(step.code);
        if (code == ScriptCode::End)
            break;
        if (code == ScriptCode::Sel || code == ScriptCode::YnSel) {
            e.SelectChoice(choices.empty() ? 1 : choices.front());
            if (!choices.empty())
                choices.erase(choices.begin());
        } else if (code == ScriptCode::Fight) {
            cells[113] = size_t(run.fights) < lost.size() && lost[size_t(run.fights)];
            ++run.fights;
        } else if (code == ScriptCode::ComStart) {
            if (++run.weeks == clapperWeek)
                cells[114] = 1;
        } else if (code == ScriptCode::Picture) {
            run.picture = step.args[0];
        } else if (code == ScriptCode::Text && GbkToUtf8(step.args[0]).rfind("——结局", 0) == 0) {
            run.endingPicture = run.picture;
        } else if (code == ScriptCode::Roll) {
            break;
        }
    }
    return run;
}

TEST_F(DemoGame, TheStoryLastsFourWeeksAndEndsByTheClapperAndTheLanterns)
{
    struct Case {
        const char* path;
        std::vector<int> choices;  // the tower, inviting the neighbours, chasing the imps
        std::vector<bool> lost;
        int clapperWeek;
        int fights;
        bool festival;
    };
    const Case kCases[] = {
        {"tower at once, both fights won", {1, 1, 1}, {false, false}, 0, 2, true},
        {"preparing first, fights won", {2, 2, 1}, {false, false}, 0, 2, true},
        {"the imps let go", {1, 1, 2}, {false}, 0, 1, false},
        {"the imps' fight lost", {1, 2, 1}, {false, true}, 0, 2, false},
        {"the slimes' fight lost", {1, 1, 1}, {true, false}, 0, 2, false},
        {"lost, then the clapper found in the dungeon", {1, 1, 1}, {true, false}, 2, 2, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        Script s("main.sin");
        const StoryRun run = PlayStory(s.engine, s.cells, c.choices, c.lost, c.clapperWeek);
        const std::vector<int> codes = Codes(run.steps);
        ASSERT_EQ(codes.back(), int(ScriptCode::Roll));
        std::vector<Step> whole = run.steps;
        const std::vector<Step> rest = RunScene(s.engine, 1);
        whole.insert(whole.end(), rest.begin(), rest.end());
        ExpectShownWell(whole, "main.sin");  // the roll, then "#END" back to the title
        EXPECT_EQ(run.weeks, 4);
        EXPECT_EQ(run.fights, c.fights);
        // Going to the tower fights at once; preparing fights after the first week, with a guest.
        EXPECT_EQ(IndexOf(codes, ScriptCode::Fight) < IndexOf(codes, ScriptCode::ComStart), c.choices[0] == 1);
        EXPECT_EQ(s.cells[133] != 0, c.choices[0] == 2);
        EXPECT_EQ(run.endingPicture, c.festival ? "town.bmp" : "night.bmp");
        EXPECT_EQ(s.cells[113], 0) << "every fight's outcome is cleared after it is read";
    }
}

TEST_F(DemoGame, EndingAndStaffRollRunToTheirEnd)
{
    Script main("main.sin");
    ASSERT_NE(main.engine.JumpToLabel("END"), 0);
    const std::vector<Step> ending = RunScene(main.engine, 1);
    ExpectShownWell(ending, "main.sin END");
    EXPECT_LT(IndexOf(Codes(ending), ScriptCode::Roll), ending.size());

    Script staff("staff.sin");
    staff.engine.SetCurrentLine(1);
    const std::vector<Step> roll = RunScene(staff.engine, 1);
    ExpectShownWell(roll, "staff.sin");
    const std::vector<int> codes = Codes(roll);
    EXPECT_LT(IndexOf(codes, ScriptCode::Wait), codes.size());
    EXPECT_LT(IndexOf(codes, ScriptCode::Text), codes.size());
}

// Every label the command turn, dungeon, party selection, battle, shop and level-up build.
TEST_F(DemoGame, EveryLabelTheModesBuildStartsASceneThatEnds)
{
    struct Entry {
        const char* file;
        std::vector<std::string> labels;
    };
    std::vector<Entry> entries = {{"prom.sin", {"CHOICE_OK"}}, {"maze.sin", {}}, {"battle.sin", {}},
                                  {"shop.sin", {"SHOP_START"}}, {"levelup.sin", {}}};
    auto& prom = entries[0].labels;
    auto& maze = entries[1].labels;
    auto& battle = entries[2].labels;
    auto& shop = entries[3].labels;
    auto& levelup = entries[4].labels;

    // Buttons that open a menu, the status screen, the shop or the dungeon, or end the action,
    // run no scene; the others run the scene named by their key.
    const std::set<std::pair<int, int>> noScene = {{0, 3}, {0, 4}, {0, 6}, {0, 7}, {0, 9}, {0, 10}, {1, 6}, {1, 7},
                                                   {1, 10}, {2, 1}, {2, 2}, {2, 4}, {2, 6}, {2, 7}, {2, 8}, {2, 9},
                                                   {2, 10}};
    for (int menu : {0, 1, 2, 4, 5, 6, 9, 10, 11, 12, 13})
        for (int b = 1; b <= 10; ++b) {
            const std::string key = g_commandKeys[size_t(menu)][size_t(b - 1)];
            const bool research = menu >= 9 && menu <= 12;
            const bool closes = research ? b == 10 : menu >= 4 && b == 5;
            if (!key.empty() && !closes && !noScene.count({menu, b}))
                prom.push_back(key);
        }
    for (size_t f = 1; f < g_dungeonFloors.size(); ++f) {
        maze.push_back("F_TEXT" + std::to_string(g_dungeonFloors[f].stepText));
        maze.push_back("SERACH" + std::to_string(g_dungeonFloors[f].searchText));
    }
    for (int r = 0; r < 3; ++r)
        maze.push_back(std::string("ACT_NG_") + g_characters[size_t(r)].name);

    auto addBattle = [&](const CharacterRecord& c, std::vector<int> commands) {
        for (int k = 0; k < kCharacterSkills; ++k)
            if (c.skills[k] >= 0)
                commands.push_back(3 + k);
        for (int cmd : commands)
            battle.push_back(std::string(c.name) + "_" + g_battleCommandKeys[size_t(cmd)]);
    };
    for (const CharacterRecord& c : g_characters)
        addBattle(c, {0, 1, 2, 10, 11, 12, 15});  // the items that ask for a target have a scene
    for (const CharacterRecord& m : g_monsters)
        addBattle(m, {1, 10});  // a monster's plain attack has none

    for (int b = 1; b <= 5; ++b)
        shop.push_back("ITEM" + std::to_string(b) + "_BUY_OK");
    for (int r = 0; r < 3; ++r) {
        const std::string ruler = g_characters[size_t(r)].name;
        for (int b = 1; b <= 13; ++b) {
            if (g_weapons[size_t(13 * r + b - 1)].gold >= 0)
                shop.push_back(ruler + "_WEPON" + std::to_string(b) + "_BUY_OK");
            if (g_accessories[size_t(13 * r + b - 1)].gold >= 0)
                shop.push_back(ruler + "_ACC" + std::to_string(b) + "_BUY_OK");
        }
        for (int level = 2; level <= 10; ++level)
            levelup.push_back(ruler + "_" + std::to_string(level));
    }

    for (const Entry& entry : entries) {
        Script s(entry.file);
        for (const std::string& label : entry.labels) {
            SCOPED_TRACE(std::string(entry.file) + " " + label);
            ASSERT_NE(s.engine.FindLabel(label), 0);
            s.engine.JumpToLabel(label);
            ExpectShownWell(RunScene(s.engine, 1), entry.file);
        }
    }
}

TEST_F(DemoGame, LevelUpRaisesTheLevelByOneAndStopsAtTen)
{
    Script s("levelup.sin");
    const std::string ruler = g_characters[1].name;
    const int level = 200 + 50 * 1 + 12, next = level + 1;
    s.cells[size_t(level)] = 1;
    for (int to = 2; to <= 10; ++to) {
        s.engine.JumpToLabel(ruler + "_" + std::to_string(to));
        RunScene(s.engine, 1);
        EXPECT_EQ(s.cells[size_t(level)], to);
        // Reaching the last level clears the target, so the battle stops asking for scenes.
        EXPECT_EQ(s.cells[size_t(next)] > 0, to < 10) << to;
    }
}

}  // namespace

// The English edition's pictures stand in for the game's: each has a picture of its name in the
// game, of the same size (the panels' cells are laid out on it), and differs from it (a copy of
// the same picture would be shipped for nothing). The pictures with words are among them.
TEST_F(DemoGame, EnglishPicturesReplaceGamePicturesOfTheirSize)
{
    auto sizeOf = [](const std::string& bytes) {
        int32_t w = 0, h = 0;
        if (bytes.size() >= 26) {
            std::memcpy(&w, bytes.data() + 18, 4);
            std::memcpy(&h, bytes.data() + 22, 4);
        }
        return std::make_pair(w, h);
    };
    std::set<std::string> english;
    for (const auto& item : std::filesystem::directory_iterator(kDemo / "lang" / "en" / "BMP")) {
        const std::string name = item.path().filename().string();
        english.insert(name);
        const std::string translated = ReadBytes(item.path());
        const std::string original = ReadBytes(kDemo / "BMP" / name);
        ASSERT_FALSE(original.empty()) << name << " replaces no picture of the game";
        EXPECT_EQ(sizeOf(translated), sizeOf(original)) << name;
        EXPECT_NE(translated, original) << name;
    }
    for (const char* worded : {"TITLE.BMP", "command_retiko.bmp", "battle_comand_item.bmp", "choice2.bmp", "date.bmp",
                               "status_retiko.bmp", "ok_cancel_window.bmp"})
        EXPECT_TRUE(english.count(worded)) << worded;
}
