#include "lint/GameLint.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <map>
#include <set>

#include "audio/WaveFile.h"
#include "data/ConstantTables.h"
#include "data/DataTables.h"
#include "data/GameState.h"
#include "data/TableCheck.h"
#include "gfx/BitmapLoader.h"
#include "modes/BootMode.h"
#include "platform/FileLookup.h"
#include "platform/FileReader.h"
#include "platform/headless/MidiLength.h"
#include "script/ScriptEngine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRulers = 3;
constexpr int kCharacters = 16;  // a new game takes the first 16 rows of the character table
constexpr int kEquipmentCells = 13;
constexpr int kShopItems = 5;
constexpr int kBattleItemFirst = 11;

// Music the modes play by fixed name: the title, the command turn, the dungeon and the battle.
constexpr const char* kModeMusic[] = {"open.mid", "prom.mid", "labyrinth.mid", "battle.mid", "win.mid", "lose.mid"};
constexpr const char* kSelectSound = "MUSIC\\select_se.wav";
constexpr const char* kTitlePicture = "BMP\\TITLE.BMP";

bool BeginsWith(std::string_view line, std::string_view keyword)
{
    return line.substr(0, keyword.size()) == keyword;
}

// The text after the first space, as the engine takes a command's argument.
std::string RestOfLine(const std::string& line)
{
    std::string rest = line;
    SplitFirst(rest, ' ');
    return rest;
}

std::string WithoutSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A script of the folder as the engine loads it, with where its lines came from.
struct Script {
    const char* name = nullptr;  // "main.sin" ...
    std::string shownPath;       // as the findings name it
    bool present = false;
    CScriptEngine engine;
    std::vector<int> fileLines;  // engine line -> 1-based line of the file
};

// The file line each engine line starts on. The reader's double-byte rule can swallow a line
// end, so an engine line may span several file lines; this reads the bytes the way it does.
std::vector<int> FileLinesOf(std::string_view bytes, int engineLines)
{
    std::vector<int> lines(size_t(std::max(engineLines, 0)), 1);
    const bool complemented = !bytes.empty() && bytes[0] != '#';
    size_t pos = 1;  // the first byte is the storage mark
    int fileLine = 1;
    for (int i = 0; i < engineLines; ++i) {
        lines[size_t(i)] = fileLine;
        int state = 0;
        while (pos < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[pos++]);
            if (b == 0xFF)
                return lines;
            if (complemented)
                b = static_cast<unsigned char>(~b);
            if (b == '\n')
                ++fileLine;
            if (state == 0 && (b == '\r' || b == '\n')) {
                if (b == '\n')
                    break;
                continue;
            }
            state = state == 2 ? 0 : state == 1 ? 2 : state;
            if (state == 0 && IsLeadByte(b))
                state = 1;
        }
    }
    return lines;
}

// A table of the folder: the file line of each accepted row.
struct TableLines {
    std::string shownPath;
    std::vector<int> rowLines;
    int lastLine = 1;
    int LineOf(size_t row) const { return row < rowLines.size() ? rowLines[row] : 1; }
};

class Linter {
public:
    explicit Linter(const fs::path& folder) : m_folder(folder), m_files(folder) {}

    std::vector<LintFinding> Run();

private:
    void Report(const std::string& file, int line, std::string message)
    {
        m_findings.push_back({file, line, std::move(message)});
    }
    std::string Shown(const std::string& gamePath);
    // Whether the game finds something under the name; what is wrong with what it finds is
    // reported at that file, once. "#SOUND" with no name names the MUSIC folder itself, which
    // is missing rather than broken.
    bool Exists(const std::string& gamePath)
    {
        std::error_code ec;
        auto real = m_files.Resolve(gamePath);
        if (!real || gamePath.empty() || gamePath.back() == '\\' || gamePath.back() == '/')
            return real && fs::is_regular_file(*real, ec);
        CheckContent(gamePath, *real);
        return true;
    }
    void CheckContent(const std::string& gamePath, const fs::path& real);
    void CheckCaseClashes();
    void CheckLoops(Script& s);

    void LoadScripts();
    void LoadTables();
    template <class Record, class Parse>
    TableLines ReadTableLines(const char* file, Parse parse);

    void CheckScriptStatements(Script& s);
    void CheckTarget(Script& s, int line, const std::string& what, const std::string& target);
    void CheckAssignment(Script& s, int line, const std::string& target, const std::map<std::string, int>& aliases);
    void CheckAsset(const std::string& file, int line, const char* kind, const std::string& gamePath);

    void NeedLabel(Script& s, const std::string& label, const std::string& why, const std::string& file = "",
                   int line = 1);
    void CheckModeLabels();
    void CheckCommandMenuLabels();
    void CheckDungeonLabels();
    void CheckBattleLabels();
    void CheckLevelUpLabels();
    void CheckShopLabels();
    void CheckTableCells();
    void CheckFixedAssets();

    Script& ScriptNamed(const char* name);

    fs::path m_folder;
    FileLookup m_files;
    std::vector<Script> m_scripts;
    TableLines m_charLines, m_monsterLines, m_floorLines, m_weaponLines, m_accessoryLines, m_charSkillLines,
        m_monsterSkillLines, m_subunitLines;
    ScriptVarTable m_vars{};
    GameState m_state;
    int32_t m_ruler = 0, m_actionDone = 0, m_gameEnd = 0, m_castleBattle = 0;
    std::vector<LintFinding> m_findings;
    std::set<fs::path> m_checkedContent;
};

std::string Linter::Shown(const std::string& gamePath)
{
    // The folder's own spelling when the file exists, else the game's name with '/'.
    if (auto real = m_files.Resolve(gamePath)) {
        // Lexically: a link to /dev/zero is named where it stands, not where it points.
        fs::path rel = real->lexically_relative(m_files.Root());
        if (!rel.empty())
            return rel.generic_string();
    }
    std::string shown = gamePath;
    for (char& c : shown)
        if (c == '\\')
            c = '/';
    return shown;
}

void Linter::LoadScripts()
{
    static const char* const kScripts[] = {"main.sin", "staff.sin", "battle.sin", "maze.sin",
                                           "prom.sin", "shop.sin",  "levelup.sin"};
    m_scripts = std::vector<Script>(std::size(kScripts));
    for (size_t i = 0; i < m_scripts.size(); ++i) {
        Script& s = m_scripts[i];
        s.name = kScripts[i];
        const std::string gamePath = std::string("SIN\\") + s.name;
        s.shownPath = Shown(gamePath);
        auto real = m_files.Resolve(gamePath);
        std::string bytes;
        const FileReadResult read =
            real ? ReadRegularFile(*real, kMaxScriptFileBytes, bytes) : FileReadResult{FileReadStatus::kMissing, ""};
        s.present = read.Ok();
        if (!s.present) {
            Report(s.shownPath, 1,
                   read.status == FileReadStatus::kMissing ? "script missing: the game runs it as an empty script"
                                                           : read.why + ": the game runs it as an empty script");
            continue;
        }
        s.engine.LoadFromMemory(bytes, s.shownPath);
        s.engine.SetVariableTable(&m_vars);
        s.fileLines = FileLinesOf(bytes, s.engine.GetLineCount());
    }
}

template <class Record, class Parse>
TableLines Linter::ReadTableLines(const char* file, Parse parse)
{
    TableLines t;
    const std::string gamePath = std::string("DAT\\") + file;
    t.shownPath = Shown(gamePath);
    auto real = m_files.Resolve(gamePath);
    std::string bytes;
    const FileReadResult read =
        real ? ReadRegularFile(*real, kMaxTableFileBytes, bytes) : FileReadResult{FileReadStatus::kMissing, ""};
    if (!read.Ok()) {
        Report(t.shownPath, 1,
               read.status == FileReadStatus::kMissing ? "table missing: the game reads it as an empty table"
                                                       : read.why + ": the game reads it as an empty table");
        return t;
    }
    const int tableIndex = int(std::find_if(std::begin(kDataTableFiles), std::end(kDataTableFiles),
                                            [&](const char* f) { return std::strcmp(f, file) == 0; }) -
                               std::begin(kDataTableFiles));
    CheckTableLines(tableIndex, bytes, [&](std::string_view, int line, const std::string& message) {
        Report(t.shownPath, line, message);
    });
    int line = 0;
    Record scratch;
    ForEachTableLine(bytes, [&](char* text) {
        ++line;
        scratch.Reset();
        if ((scratch.*parse)(text))
            t.rowLines.push_back(line);
    });
    t.lastLine = std::max(line, 1);
    if (auto fault = CheckTableRowCount(tableIndex, t.rowLines.size()))
        Report(t.shownPath, t.lastLine, *fault);
    return t;
}

void Linter::LoadTables()
{
    // The findings below say what the loader would say, with the folder's own file names.
    LoadDataTables([](std::string_view, int, const std::string&) {});
    m_charSkillLines = ReadTableLines<SkillRecord>(kDataTableFiles[0], &SkillRecord::ParseSkillLine);
    m_monsterSkillLines = ReadTableLines<SkillRecord>(kDataTableFiles[1], &SkillRecord::ParseSkillLine);
    m_weaponLines = ReadTableLines<UnitRecord>(kDataTableFiles[2], &UnitRecord::ParseUnitLine);
    m_accessoryLines = ReadTableLines<UnitRecord>(kDataTableFiles[3], &UnitRecord::ParseUnitLine);
    m_charLines = ReadTableLines<CharacterRecord>(kDataTableFiles[4], &CharacterRecord::ParseCharacterLine);
    m_subunitLines = ReadTableLines<UnitRecord>(kDataTableFiles[5], &UnitRecord::ParseUnitLine);
    m_monsterLines = ReadTableLines<CharacterRecord>(kDataTableFiles[6], &CharacterRecord::ParseCharacterLine);
    m_floorLines = ReadTableLines<DungeonFloorRecord>(kDataTableFiles[7], &DungeonFloorRecord::ParseFloorLine);
}

Script& Linter::ScriptNamed(const char* name)
{
    for (Script& s : m_scripts)
        if (std::strcmp(s.name, name) == 0)
            return s;
    return m_scripts.front();
}

void Linter::CheckTarget(Script& s, int line, const std::string& what, const std::string& target)
{
    int found = s.engine.FindLabel(target);
    if (found != 0)
        return;
    const int fileLine = s.fileLines[size_t(line)];
    // A label on the first line resolves to 0, "no such label", like a missing one.
    const std::string& first = s.engine.GetLine(0);
    if ((BeginsWith(first, "#LABEL") || BeginsWith(first, "##")) && RestOfLine(first) == target) {
        Report(s.shownPath, fileLine,
               what + " " + Quoted(target) + " is defined on the first line, where no jump can reach it");
        return;
    }
    Report(s.shownPath, fileLine, what + " " + Quoted(target) + " names no label; the script would stay put");
}

void Linter::CheckAssignment(Script& s, int line, const std::string& target, const std::map<std::string, int>& aliases)
{
    int32_t number = ScriptAtoi(target);
    std::string through;
    if (number <= 0) {
        auto alias = aliases.find(target);
        if (alias == aliases.end())
            return;
        number = alias->second;
        through = " (through the alias " + Quoted(target) + ")";
    }
    if (number >= kScriptVarCount || !m_vars[size_t(number)])
        Report(s.shownPath, s.fileLines[size_t(line)],
               "numbered variable " + std::to_string(number) + through +
                   " designates no game value; the assignment is lost");
}

void Linter::CheckAsset(const std::string& file, int line, const char* kind, const std::string& gamePath)
{
    if (!FileLookup::SplitGamePath(gamePath)) {
        Report(file, line, std::string(kind) + " " + Quoted(gamePath) + " leaves the game folder and is refused");
        return;
    }
    if (!Exists(gamePath))
        Report(file, line, std::string(kind) + " " + Quoted(gamePath) + " is not in the game folder");
}

void Linter::CheckScriptStatements(Script& s)
{
    // Aliases bind names to numbered variables wherever they stand; assignments through them
    // write the variable they name.
    std::map<std::string, int> aliases;
    for (int i = 0; i < s.engine.GetLineCount(); ++i) {
        const std::string& line = s.engine.GetLine(i);
        if (BeginsWith(line, "#ALIAS")) {
            std::string rest = RestOfLine(line);
            std::string name = SplitFirst(rest, ',');
            if (ScriptAtoi(rest) > 0 && ScriptAtoi(name) <= 0)
                aliases[name] = ScriptAtoi(rest);
        }
    }

    for (int i = 0; i < s.engine.GetLineCount(); ++i) {
        const std::string& line = s.engine.GetLine(i);
        const int fileLine = s.fileLines[size_t(i)];
        // Keywords in the order the interpreter tries them.
        if (BeginsWith(line, "@"))
            continue;
        if (BeginsWith(line, "#JMP") || BeginsWith(line, "#SUB")) {
            CheckTarget(s, i, line.substr(0, 4), RestOfLine(line));
        } else if (BeginsWith(line, "#RET")) {
            continue;
        } else if (BeginsWith(line, "#YNSEL") || BeginsWith(line, "#SEL")) {
            const std::string keyword = BeginsWith(line, "#YNSEL") ? "#YNSEL" : "#SEL";
            std::string rest = RestOfLine(line);
            const int n = ScriptAtoi(SplitFirst(rest, ','));
            for (int k = 1; k <= n; ++k) {
                const int at = i + k;
                const std::string& item = s.engine.GetLine(at);
                if (at >= s.engine.GetLineCount()) {
                    Report(s.shownPath, fileLine,
                           keyword + " wants " + std::to_string(n) + " items and the script ends after " +
                               std::to_string(k - 1));
                    break;
                }
                if (!BeginsWith(item, "#S")) {
                    Report(s.shownPath, fileLine,
                           keyword + " item " + std::to_string(k) + " is not a #S line; the player sees \"Detected Error\"");
                    continue;
                }
                std::string choice = RestOfLine(item);
                SplitFirst(choice, ',');
                // An empty target is the writer's way to go on after the choice.
                if (!choice.empty())
                    CheckTarget(s, at, "#S", choice);
            }
            if (n > 0)
                i += n;
        } else if (BeginsWith(line, "#PICTURE")) {
            CheckAsset(s.shownPath, fileLine, "picture", "BMP\\" + RestOfLine(line));
        } else if (BeginsWith(line, "#LAY")) {
            std::string rest = RestOfLine(line);
            std::string name = SplitFirst(rest, ',');
            CheckAsset(s.shownPath, fileLine, "picture", "BMP\\" + name);
        } else if (BeginsWith(line, "#MUSIC")) {
            const std::string name = RestOfLine(line);
            if (!name.empty())
                CheckAsset(s.shownPath, fileLine, "music", "MUSIC\\" + name);
        } else if (BeginsWith(line, "#SOUND")) {
            CheckAsset(s.shownPath, fileLine, "sound", "MUSIC\\" + RestOfLine(line));
        } else if (BeginsWith(line, "#$")) {
            std::string text = WithoutSpaces(line.substr(2));
            CheckAssignment(s, i, SplitFirst(text, '='), aliases);
        } else if (BeginsWith(line, "#IF")) {
            std::string text = WithoutSpaces(line.size() > 4 ? line.substr(4) : std::string());
            SplitFirst(text, ',');
            const std::string then = SplitFirst(text, ',');
            // An empty label goes on after the #IF, as writers use it.
            if (!then.empty())
                CheckTarget(s, i, "#IF", then);
            if (!text.empty())
                CheckTarget(s, i, "#IF", text);
        }
    }
}

void Linter::NeedLabel(Script& s, const std::string& label, const std::string& why, const std::string& file, int line)
{
    if (!s.present || s.engine.FindLabel(label) != 0)
        return;
    std::string message = "no label " + Quoted(label) + " for " + why;
    if (!file.empty())
        message += " (" + file + ":" + std::to_string(line) + ")";
    Report(s.shownPath, 1, message);
}

// Which command-menu buttons run a promotion scene named by their key: the others open a menu,
// the status screen, the shop or the dungeon, save, close the menu or end the action.
bool ButtonRunsScene(int menu, int button)
{
    switch (menu) {
    case 0:
        return button != 3 && button != 4 && button != 6 && button != 7 && button != 9 && button != 10;
    case 1:
        return button != 6 && button != 7 && button != 10;
    case 2:
        return button == 3 || button == 5;
    case 4:
    case 13:
        return button >= 1 && button <= 3;
    case 5:
    case 6:
        return button >= 1 && button <= 4;
    case 9:
    case 10:
    case 11:
    case 12:
        return button >= 1 && button <= 9;
    default:
        return false;  // the dungeon, saving and loading run no promotion scene
    }
}

void Linter::CheckCommandMenuLabels()
{
    Script& prom = ScriptNamed("prom.sin");
    for (int menu = 0; menu < int(g_commandKeys.size()); ++menu)
        for (int b = 1; b <= 10; ++b)
            if (CommandButtonEnabled(menu, b) && ButtonRunsScene(menu, b))
                NeedLabel(prom, CommandKey(menu, b),
                          "button " + std::to_string(b) + " of command menu " + std::to_string(menu));
    NeedLabel(prom, "CHOICE_OK", "the party selection's confirmation");
}

void Linter::CheckDungeonLabels()
{
    Script& maze = ScriptNamed("maze.sin");
    for (int r = 0; r < kRulers; ++r)
        if (const CharacterRecord* ruler = TableRow(g_characters, r))
            NeedLabel(maze, std::string("ACT_NG_") + ruler->name, "ruler " + std::to_string(r) + " out of action points",
                      m_charLines.shownPath, m_charLines.LineOf(size_t(r)));
    // Floor 0 is the way out: the game builds no label for it.
    for (size_t f = 1; f < g_dungeonFloors.size(); ++f) {
        const DungeonFloorRecord& floor = g_dungeonFloors[f];
        const std::string why = "floor " + std::to_string(f);
        NeedLabel(maze, "F_TEXT" + std::to_string(floor.stepText), why + " stepped on", m_floorLines.shownPath,
                  m_floorLines.LineOf(f));
        NeedLabel(maze, "SERACH" + std::to_string(floor.searchText), why + " searched", m_floorLines.shownPath,
                  m_floorLines.LineOf(f));
    }
}

void Linter::CheckBattleLabels()
{
    Script& battle = ScriptNamed("battle.sin");
    auto need = [&](const CharacterRecord& c, int command, const TableLines& lines, size_t row) {
        NeedLabel(battle, BattleCommandLabel(c, command), std::string(c.name) + " using " + g_battleCommandKeys[size_t(command)],
                  lines.shownPath, lines.LineOf(row));
    };
    auto needSkills = [&](const CharacterRecord& c, const TableLines& lines, size_t row) {
        for (int k = 0; k < kCharacterSkills; ++k)
            if (c.skills[k] >= 0)
                need(c, 3 + k, lines, row);
    };
    const int characters = std::min<int>(kCharacters, int(g_characters.size()));
    for (int i = 0; i < characters; ++i) {
        const CharacterRecord& c = g_characters[size_t(i)];
        // An ally's every command shows its scene, except items used without choosing a target;
        // only a ruler, alone in the dungeon, can run.
        need(c, 0, m_charLines, size_t(i));
        need(c, 1, m_charLines, size_t(i));
        if (i < kRulers)
            need(c, 2, m_charLines, size_t(i));
        needSkills(c, m_charLines, size_t(i));
        for (int item = 0; item < kShopItems; ++item)
            if (c.CommandSkill(kBattleItemFirst + item).target == 1)
                need(c, kBattleItemFirst + item, m_charLines, size_t(i));
        need(c, 10, m_charLines, size_t(i));
    }
    // A monster's plain attack shows no scene.
    for (size_t m = 0; m < g_monsters.size(); ++m) {
        const CharacterRecord& monster = g_monsters[m];
        need(monster, 1, m_monsterLines, m);
        needSkills(monster, m_monsterLines, m);
        need(monster, 10, m_monsterLines, m);
    }
}

// Plays a scene from where the engine stands to its end, taking the first item of every
// choice; false when it does not end within the step budget.
bool RunSceneToEnd(CScriptEngine& engine)
{
    ScriptArgs args;
    int count = 0;
    for (int steps = 0; steps < 100000; ++steps) {
        ScriptCode code = engine.Step(args, &count);
        if (code == ScriptCode::End)
            return true;
        if (code == ScriptCode::Sel || code == ScriptCode::YnSel)
            engine.SelectChoice(1);
    }
    return false;
}

void Linter::CheckLevelUpLabels()
{
    Script& levelup = ScriptNamed("levelup.sin");
    if (!levelup.present)
        return;
    // The battle asks for one scene per level gained while a ruler's experience reaches its
    // next-level mark, and the scenes raise the level and move the mark. Play them the way
    // the battle would, from a new game with as much experience as a ruler can hold, and
    // follow each ruler's levels until its mark is out of reach.
    constexpr int32_t kMostExperience = 9999;
    NewGame(m_state, m_gameEnd);
    levelup.engine.SetStepLimit(100000);
    for (int r = 0; r < kRulers && r < int(g_characters.size()); ++r) {
        CharacterRecord& ruler = m_state.characters[size_t(r)];
        ruler.exp = kMostExperience;
        const std::string where = m_charLines.shownPath + ":" + std::to_string(m_charLines.LineOf(size_t(r)));
        for (int scenes = 0; scenes < 1000 && ruler.nextExp > 0 && ruler.exp >= ruler.nextExp; ++scenes) {
            const std::string label = std::string(ruler.name) + "_" + std::to_string(ruler.level + 1);
            const int at = levelup.engine.FindLabel(label);
            if (at == 0) {
                NeedLabel(levelup, label, "ruler " + std::to_string(r) + " reaching level " + std::to_string(ruler.level + 1),
                          m_charLines.shownPath, m_charLines.LineOf(size_t(r)));
                break;
            }
            const int32_t before = ruler.level;
            levelup.engine.JumpToLabel(label);
            // A scene the engine ended for looping without a wait has not ended either.
            const bool ended = RunSceneToEnd(levelup.engine) && !levelup.engine.TakeRunaway();
            if (!ended || ruler.level == before) {
                // The battle would ask for the same scene again on every return to it.
                Report(levelup.shownPath, levelup.fileLines[size_t(at)],
                       "the level-up scene " + Quoted(label) + (ended ? " does not raise the level" : " does not end") +
                           "; the battle would show it forever");
                break;
            }
        }
    }
    levelup.engine.SetStepLimit(CScriptEngine::kMaxRunSteps);
}

void Linter::CheckShopLabels()
{
    Script& shop = ScriptNamed("shop.sin");
    NeedLabel(shop, "SHOP_START", "the shop's greeting");
    for (int b = 1; b <= kShopItems; ++b)
        NeedLabel(shop, "ITEM" + std::to_string(b) + "_BUY_OK", "battle item " + std::to_string(b));
    for (int r = 0; r < kRulers; ++r) {
        const CharacterRecord* ruler = TableRow(g_characters, r);
        if (!ruler)
            continue;
        for (int b = 1; b <= kEquipmentCells; ++b) {
            const size_t row = size_t(kEquipmentCells * r + b - 1);
            // Rows with a negative price are not offered; a row the table lacks is an empty row,
            // offered at 0 like the shop offers it.
            auto offered = [&](const std::vector<UnitRecord>& table) {
                const UnitRecord* unit = TableRow(table, int64_t(row));
                return (unit ? unit->gold : EmptyUnit().gold) >= 0;
            };
            auto where = [&](const TableLines& lines, const std::vector<UnitRecord>& table) {
                return row < table.size() ? lines.shownPath + ":" + std::to_string(lines.LineOf(row))
                                          : lines.shownPath + ", which has no row " + std::to_string(row + 1);
            };
            const std::string cell = " cell " + std::to_string(b) + " of ruler " + std::to_string(r);
            if (offered(g_weapons))
                NeedLabel(shop, std::string(ruler->name) + "_WEPON" + std::to_string(b) + "_BUY_OK",
                          "weapon" + cell + " (" + where(m_weaponLines, g_weapons) + ")");
            if (offered(g_accessories))
                NeedLabel(shop, std::string(ruler->name) + "_ACC" + std::to_string(b) + "_BUY_OK",
                          "accessory" + cell + " (" + where(m_accessoryLines, g_accessories) + ")");
        }
    }
}

void Linter::CheckModeLabels()
{
    NeedLabel(ScriptNamed("main.sin"), "END", "the end of the game loop");
    CheckCommandMenuLabels();
    CheckDungeonLabels();
    CheckBattleLabels();
    CheckLevelUpLabels();
    CheckShopLabels();
}

void Linter::CheckTableCells()
{
    auto missingRow = [&](const TableLines& lines, size_t row, const std::string& what, int64_t value,
                          const char* table, size_t rows) {
        Report(lines.shownPath, lines.LineOf(row),
               what + " " + std::to_string(value) + " names a row that " + table + " does not have (it has " +
                   std::to_string(rows) + ")");
    };
    // The table that lacks the rows is told too, once, at its end where the rows would go.
    struct Lack {
        const TableLines* target;
        std::string first;
        int more = 0;
    };
    std::vector<Lack> lacks;
    auto lacking = [&](const TableLines& target, const TableLines& from, size_t row, const std::string& what,
                       int64_t value, size_t rows) {
        for (Lack& l : lacks)
            if (l.target == &target) {
                ++l.more;
                return;
            }
        lacks.push_back({&target, "has " + std::to_string(rows) + " rows, but " + from.shownPath + ":" +
                                      std::to_string(from.LineOf(row)) + " needs row " + std::to_string(value) +
                                      " (" + what + ")"});
    };
    auto checkSprite = [&](const CharacterRecord& c, const TableLines& lines, size_t row) {
        if (c.sprite < 0 || c.sprite >= int32_t(g_battleSpriteBitmaps.size()))
            missingRow(lines, row, "sprite", c.sprite, "the battle sprite list", g_battleSpriteBitmaps.size());
        else
            CheckAsset(lines.shownPath, lines.LineOf(row), "picture", std::string("BMP\\") + g_battleSpriteBitmaps[size_t(c.sprite)]);
    };
    for (size_t i = 0; i < g_characters.size(); ++i) {
        const CharacterRecord& c = g_characters[i];
        if (c.weapon > 0 && !WeaponOf(c)) {
            missingRow(m_charLines, i, "weapon", c.weapon, "wepon.dat", g_weapons.size());
            lacking(m_weaponLines, m_charLines, i, "weapon", c.weapon, g_weapons.size());
        }
        if (c.accessory > 0 && !AccessoryOf(c)) {
            missingRow(m_charLines, i, "accessory", c.accessory, "acc.dat", g_accessories.size());
            lacking(m_accessoryLines, m_charLines, i, "accessory", c.accessory, g_accessories.size());
        }
        if (c.troopType >= 0 && !TroopTypeOf(c)) {
            missingRow(m_charLines, i, "troop type", c.troopType, "subunit.dat", g_subunits.size());
            lacking(m_subunitLines, m_charLines, i, "troop type", int64_t(c.troopType) + 1, g_subunits.size());
        }
        for (int k = 0; k < kCharacterSkills; ++k)
            if (c.skills[k] >= 0 && !TableRow(g_charSkills, c.skills[k])) {
                missingRow(m_charLines, i, "skill " + std::to_string(k + 1), c.skills[k], "charskill.dat",
                           g_charSkills.size());
                lacking(m_charSkillLines, m_charLines, i, "skill " + std::to_string(k + 1),
                        int64_t(c.skills[k]) + 1, g_charSkills.size());
            }
        checkSprite(c, m_charLines, i);
    }
    for (size_t i = 0; i < g_monsters.size(); ++i) {
        const CharacterRecord& m = g_monsters[i];
        for (int k = 0; k < kCharacterSkills; ++k)
            if (m.skills[k] >= 0 && !TableRow(g_monsterSkills, m.skills[k])) {
                missingRow(m_monsterLines, i, "skill " + std::to_string(k + 1), m.skills[k], "monsterskill.dat",
                           g_monsterSkills.size());
                lacking(m_monsterSkillLines, m_monsterLines, i, "skill " + std::to_string(k + 1),
                        int64_t(m.skills[k]) + 1, g_monsterSkills.size());
            }
        checkSprite(m, m_monsterLines, i);
    }
    for (size_t f = 0; f < g_dungeonFloors.size(); ++f)
        for (int k = 0; k < 4; ++k) {
            const int32_t slot = g_dungeonFloors[f].monsterSlot[k];
            // The file counts monsters from 1, so that 0 can mean none.
            if (slot >= 0 && !MonsterRow(slot)) {
                missingRow(m_floorLines, f, "monster " + std::to_string(k + 1), int64_t(slot) + 1, "monster.dat",
                           g_monsters.size());
                lacking(m_monsterLines, m_floorLines, f, "monster " + std::to_string(k + 1), int64_t(slot) + 1,
                        g_monsters.size());
            }
        }
    for (const Lack& l : lacks)
        Report(l.target->shownPath, l.target->lastLine,
               l.first + (l.more ? " and " + std::to_string(l.more) + " more rows past its end are named" : ""));
}

void Linter::CheckContent(const std::string& gamePath, const fs::path& real)
{
    if (!m_checkedContent.insert(real).second)
        return;
    const std::string shown = Shown(gamePath);
    std::string ext = real.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::optional<std::string> fault;
    std::vector<uint8_t> bytes;
    if (ext == ".bmp") {
        if (const std::optional<PictureProblem> problem = PictureFault(real))
            fault = (problem->shows ? "picture that shows but costs the game dearly: "
                                    : "picture the game cannot show: ") + problem->why;
    } else if (ext == ".mid") {
        const FileReadResult read = ReadRegularFile(real, kMaxMidiFileBytes, bytes);
        if (!read.Ok())
            fault = read.why;
        else if (!MidiLengthMs(bytes))
            fault = "music that does not parse as a MIDI file; nothing plays";
    } else if (ext == ".wav") {
        const FileReadResult read = ReadRegularFile(real, kMaxWaveFileBytes, bytes);
        std::string why;
        if (!read.Ok())
            fault = read.why;
        else if (!ParseWave(bytes, &why))
            fault = "sound that does not parse as a wave file (" + why + "); nothing plays";
    } else {
        FileReadResult opened;
        if (std::FILE* file = OpenRegularFile(real, opened))
            std::fclose(file);
        else
            fault = opened.why;
    }
    if (fault)
        Report(shown, 1, *fault);
}

void Linter::CheckCaseClashes()
{
    std::vector<fs::path> folders{m_files.Root()};
    std::error_code ec;
    for (fs::directory_iterator d(m_files.Root(), ec), end; !ec && d != end; d.increment(ec))
        if (d->is_directory(ec))
            folders.push_back(d->path());
    for (const fs::path& folder : folders)
        for (const std::vector<std::string>& names : m_files.CaseClashes(folder)) {
            // Folders are looked up by the game's own spelling ("MUSIC\\"): only files clash.
            if (fs::is_directory(folder / names.front(), ec))
                continue;
            std::string others;
            for (size_t i = 1; i < names.size(); ++i)
                others += (i > 1 ? ", " : "") + names[i];
            fs::path rel = fs::relative(folder / names.front(), m_files.Root(), ec);
            Report(rel.generic_string(), 1,
                   "differs only in letter case from " + others +
                       "; the game takes the one a name spells exactly, else " + names.front());
        }
}

// Lines a scene passes through without showing anything or waiting for the player, and where
// each may go next. A loop made only of them, with no way out, would run until the step limit
// stops the scene.
void Linter::CheckLoops(Script& s)
{
    const int count = s.engine.GetLineCount();
    auto waits = [&](const std::string& line) {
        if (line.size() <= 1)
            return false;
        if (line[0] == '\'' || line[0] == ',')
            return true;
        if (line[0] == '@' || BeginsWith(line, "%%"))
            return false;
        if (line[0] != '#')
            return true;  // a line of text
        for (const char* k : {"#SEL", "#YNSEL", "#FIGHT", "#COMSTART", "#END", "#SAVE", "#WAIT", "#ROLL", "#RET"})
            if (BeginsWith(line, k))
                return true;  // #RET counts as a way out: where it returns to is not followed here
        return false;
    };
    auto target = [&](const std::string& label) {
        const int at = label.empty() ? 0 : s.engine.FindLabel(label);
        return at == 0 ? -1 : at + 1;
    };
    std::vector<std::vector<int>> next(size_t(std::max(count, 0)));
    std::vector<char> good(size_t(std::max(count, 0)) + 1, 0);
    good[size_t(count)] = 1;  // past the last line the scene ends
    for (int i = 0; i < count; ++i) {
        const std::string& line = s.engine.GetLine(i);
        auto& to = next[size_t(i)];
        if (waits(line)) {
            good[size_t(i)] = 1;
        } else if (BeginsWith(line, "#JMP") || BeginsWith(line, "#SUB")) {
            const int t = target(RestOfLine(line));
            to.push_back(t < 0 ? i + 1 : t);
        } else if (BeginsWith(line, "#IF")) {
            std::string text = WithoutSpaces(line.size() > 4 ? line.substr(4) : std::string());
            SplitFirst(text, ',');
            const int then = target(SplitFirst(text, ','));
            const int otherwise = target(text);
            if (then >= 0)
                to.push_back(then);
            if (otherwise >= 0)
                to.push_back(otherwise);
            if (then < 0 || otherwise < 0)
                to.push_back(i + 1);
        } else {
            to.push_back(i + 1);
        }
        for (int& t : to)
            t = std::min(t, count);
    }
    // Lines that can reach a wait or the end, found backwards until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = count - 1; i >= 0; --i)
            if (!good[size_t(i)])
                for (int t : next[size_t(i)])
                    if (good[size_t(t)]) {
                        good[size_t(i)] = 1;
                        changed = true;
                        break;
                    }
    }
    // Report each trap at the jump that closes it.
    for (int i = 0; i < count; ++i) {
        if (good[size_t(i)])
            continue;
        for (int t : next[size_t(i)])
            if (t <= i) {
                const std::string& label = s.engine.GetLine(std::max(t - 1, 0));
                Report(s.shownPath, s.fileLines[size_t(i)],
                       "loop back to " + Quoted(RestOfLine(label)) +
                           " never reaches a line that waits for the player; the scene would stop at the step limit");
                break;
            }
    }
}

void Linter::CheckFixedAssets()
{
    for (const std::string& picture : BootPictureFiles())
        if (!Exists(picture))
            Report(Shown(picture), 1, "picture missing: the boot loads it");
    if (!Exists(kTitlePicture))
        Report(Shown(kTitlePicture), 1, "picture missing: the title shows it");
    if (!Exists(kSelectSound))
        Report(Shown(kSelectSound), 1, "sound missing: every click plays it");
    for (const char* music : kModeMusic)
        if (!Exists(std::string("MUSIC\\") + music))
            Report(Shown(std::string("MUSIC\\") + music), 1, "music missing: a mode plays it");
    for (const char* background : g_battleBackgrounds)
        if (!Exists(std::string("BMP\\") + background))
            Report(Shown(std::string("BMP\\") + background), 1, "picture missing: battles are fought on it");
    // The status screen shows the first twelve characters that have a table row.
    for (size_t c = 0; c < g_statusWindowBitmaps.size() && c < g_characters.size(); ++c) {
        const std::string picture = std::string("BMP\\") + g_statusWindowBitmaps[c];
        if (!Exists(picture))
            Report(Shown(picture), 1, "picture missing: the status screen shows it for character " + std::to_string(c));
    }
}

std::vector<LintFinding> Linter::Run()
{
    SetGameFolder(m_folder);
    BuildScriptVariables(m_vars, m_state, m_ruler, m_actionDone, m_gameEnd, m_castleBattle);
    LoadScripts();
    LoadTables();
    for (Script& s : m_scripts) {
        if (!s.present)
            continue;
        const size_t first = m_findings.size();
        CheckScriptStatements(s);
        CheckLoops(s);
        // A choice reports its own line after its items' targets; show the file in line order.
        std::stable_sort(m_findings.begin() + std::ptrdiff_t(first), m_findings.end(),
                         [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
    }
    CheckModeLabels();
    CheckTableCells();
    CheckFixedAssets();
    CheckCaseClashes();
    return std::move(m_findings);
}

} // namespace

std::vector<LintFinding> LintGameFolder(const std::filesystem::path& folder)
{
    return Linter(folder).Run();
}
