// The linter's run: loads the folder as the game would, then each family of checks in turn.
#include "lint/Linter.h"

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

namespace lint {

// lexically_relative gives the path below Root() in the folder's own case, joined with '/', such
// as "sin/Main.sin". It is empty when no relative path can be formed, and then the game's name is
// shown with its backslashes turned, so SIN\main.sin becomes SIN/main.sin.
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
            const std::string what = read.status == FileReadStatus::kMissing ? "script " + Absent(gamePath) : read.why;
            Report(s.shownPath, 1, what + ": the game runs it as an empty script");
            continue;
        }
        CheckScriptBytes(s, bytes);
        // The engine is loaded under the shown path, so its messages name the file as the folder
        // spells it. Every engine shares the one variable table m_vars, which Run fills before
        // loading.
        s.engine.LoadFromMemory(bytes, s.shownPath);
        s.engine.SetVariableTable(&m_vars);
        s.fileLines = FileLinesOf(bytes, s.engine.GetLineCount());
        // The bytes are moved only after the engine and the line table have read them.
        s.bytes = std::move(bytes);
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
        const std::string what = read.status == FileReadStatus::kMissing ? "table " + Absent(gamePath) : read.why;
        Report(t.shownPath, 1, what + ": the game reads it as an empty table");
        return t;
    }
    // The table's index is its position in kDataTableFiles; callers pass entries of that array, so
    // the search finds one.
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
    // At least 1, so a row-count finding on an empty file still points at a line.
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

// A name not among the scripts yields the first script.
Script& Linter::ScriptNamed(const char* name)
{
    for (Script& s : m_scripts)
        if (std::strcmp(s.name, name) == 0)
            return s;
    return m_scripts.front();
}

std::vector<LintFinding> Linter::Run()
{
    // The folder is set before anything resolves a file, and the variable table is built before
    // LoadScripts binds every engine to it.
    SetGameFolder(m_folder);
    BuildScriptVariables(m_vars, m_state, m_ruler, m_actionDone, m_gameEnd, m_castleBattle);
    CheckUnreadableFolders();
    LoadScripts();
    LoadTables();
    for (Script& s : m_scripts) {
        if (!s.present)
            continue;
        const size_t first = m_findings.size();
        CheckReading(s);
        CheckScriptStatements(s);
        CheckGrammar(s);
        CheckLoops(s);
        // A choice reports its own line after its items' targets; show the file in line order.
        std::stable_sort(m_findings.begin() + std::ptrdiff_t(first), m_findings.end(),
                         [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
    }
    CheckModeLabels();
    CheckTableCells();
    CheckTableValues();
    CheckFixedAssets();
    CheckCaseClashes();
    return std::move(m_findings);
}

} // namespace lint

// Each call builds a fresh Linter, so no findings carry over between folders.
std::vector<LintFinding> LintGameFolder(const std::filesystem::path& folder)
{
    return lint::Linter(folder).Run();
}
