#pragma once
// The linter's shared state and helpers. Each family of checks (the reader's view of each line,
// script statements, what a line says against what the engine does with it, labels the modes
// build, table cells, assets) lives in a file of its own around this one class.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameState.h"
#include "lint/GameLint.h"
#include "platform/FileLookup.h"
#include "script/ScriptEngine.h"

namespace lint {

namespace fs = std::filesystem;

inline constexpr int kRulers = 3;
inline constexpr int kCharacters = 16;  // a new game takes the first 16 rows of the character table
inline constexpr int kEquipmentCells = 13;
inline constexpr int kShopItems = 5;
inline constexpr int kBattleItemFirst = 11;

// Music the modes play by fixed name: the title, the command turn, the dungeon and the battle.
inline constexpr const char* kModeMusic[] = {"open.mid", "prom.mid", "labyrinth.mid", "battle.mid", "win.mid", "lose.mid"};
inline constexpr const char* kSelectSound = "MUSIC\\select_se.wav";
inline constexpr const char* kTitlePicture = "BMP\\TITLE.BMP";

inline bool BeginsWith(std::string_view line, std::string_view keyword)
{
    return line.substr(0, keyword.size()) == keyword;
}

// The text after the first space, as the engine takes a command's argument.
inline std::string RestOfLine(const std::string& line)
{
    std::string rest = line;
    SplitFirst(rest, ' ');
    return rest;
}

inline std::string WithoutSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// A name or text in a finding; one of megabytes (a damaged script line) is cut short between
// characters, with its length.
inline std::string Quoted(const std::string& text)
{
    constexpr size_t kLongest = 200;
    if (text.size() <= kLongest)
        return "\"" + text + "\"";
    size_t cut = 0;
    while (cut < kLongest) {
        const size_t next = cut + (IsLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1);
        if (next > kLongest)
            break;
        cut = next;
    }
    return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// A script of the folder as the engine loads it, with where its lines came from.
struct Script {
    const char* name = nullptr;  // "main.sin" ...
    std::string shownPath;       // as the findings name it
    bool present = false;
    CScriptEngine engine;
    std::vector<int> fileLines;  // engine line -> 1-based line of the file
    std::string bytes;           // the file as stored
};

// The file line each engine line starts on. The reader's double-byte rule can swallow a line
// end, so an engine line may span several file lines; this reads the bytes the way it does.
std::vector<int> FileLinesOf(std::string_view bytes, int engineLines);


// Whether button `button` (1 to 10) of command menu `menu` plays the promotion scene of its key.
bool ButtonRunsScene(int menu, int button);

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
    void Warn(const std::string& file, int line, std::string message)
    {
        m_findings.push_back({file, line, std::move(message), LintSeverity::Warning});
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
    void CheckReading(Script& s);
    void CheckGrammar(Script& s);
    std::string MissingLabelNote(Script& s, const std::string& label);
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
    void CheckTableValues();
    void CheckFixedAssets();
    void CheckUnreadableFolders();
    void CheckScriptBytes(const Script& s, std::string_view bytes);
    // "its folder BMP cannot be read (permission denied)" for a file in a folder the game cannot
    // list, else empty; and "missing" or "cannot be read: ..." for a file the game does not find.
    std::string UnreadableFolderOf(const std::string& gamePath);
    std::string Absent(const std::string& gamePath);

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
    std::map<std::string, std::string> m_unreadableFolders;  // folder -> why it cannot be listed
};

} // namespace lint
