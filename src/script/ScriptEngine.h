#pragma once
// CScriptEngine — interpreter of one scene script.
//
// Library corvan_script: no SDL, no platform code. The engine reads a file by a real
// filesystem path (Load) or takes the file's bytes (LoadFromMemory), and takes the table
// of numbered variables from its host (SetVariableTable). All texts are raw bytes
// (code page 936, never converted) held in std::string.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Size of the argument array a host passes to Step.
inline constexpr int kScriptArgs = 50;
using ScriptArgs = std::array<std::string, kScriptArgs>;

// The table of numbered script variables: 1024 pointers to 32-bit integers,
// owned by the host and shared by all engines; index 0 and any null entry designate no cell.
// The engine keeps a pointer to the whole table: SetVariableTable(&table).
inline constexpr int kScriptVarCount = 1024;
using ScriptVarTable = std::array<int32_t*, kScriptVarCount>;

// The result of Step. 0, 2 and 10 are never returned.
enum class ScriptCode : int {
    Continue = 1,
    Sound = 3,
    Music = 4,
    Picture = 5,
    Sel = 6,
    Lay = 7,
    End = 8,
    Text = 9,
    Fight = 11,
    Repair = 12,
    Save = 13,
    Roll = 14,
    Wait = 15,
    Speed = 16,
    MStart = 17,
    MCont = 18,
    MInit = 19,
    UpperSpeech = 20,
    LowerSpeech = 21,
    UFace = 22,
    LFace = 23,
    ComStart = 24,
    FInit = 25,
    YnSel = 26,
};

// The engine's one double-byte rule, whatever the text's code page: a lead byte is 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Index of the first single-byte character equal to c (trail bytes never compared), or -1.
int FindByte(std::string_view text, char c);

// Returns the text before the first single-byte sep; text becomes the text after it.
// With no sep the head is the whole text and text becomes empty. Nothing is trimmed.
std::string SplitFirst(std::string& text, char sep);

// The C library's atoi, defined for every input: leading blanks, optional sign, digits.
// Overflow behaves as glibc on LP64 (strtol saturates to 64 bits, then truncates to 32).
int32_t ScriptAtoi(std::string_view text);

class CScriptTextFilter;

class CScriptEngine {
public:
    // Limits that keep bad scripts from hanging or exhausting the game:
    // - numbered references above 1023, or to a null table entry, read 0 and drop writes;
    // - "#$" division by zero leaves the target unchanged (INT_MIN / -1 wraps to INT_MIN);
    // - a run (the steps a host takes between two waits for the player, see BeginRun) may
    //   take kMaxRunSteps steps: every line run counts one, and every line handed to the
    //   host counts kHostLineSteps, since the host loads a picture or starts music for it.
    //   Past the limit the step returns End (count 0, current line = the next line to run)
    //   and TakeRunaway() tells the host where the script was;
    // - ExpandVariables makes at most kMaxExpandReplacements replacements and makes none that
    //   would leave the text longer than max(kMaxExpandBytes, its length on entry); at the
    //   bound it stops and leaves the remaining references as written;
    // - choices with more than 14 lines consume every line but fill only args[1..14] and
    //   targets 1..14 (count 15); field lists fill at most args[0..49] (count stays 5/4/2);
    // - SelectChoice outside 1..14 returns 0 and changes nothing.
    // Every returned code, including End past the last line, is recorded as the last kind.
    static constexpr int kMaxRunSteps = 1000000;
    static constexpr int kHostLineSteps = 100;
    static constexpr int kMaxChoices = 14;
    static constexpr size_t kMaxExpandBytes = 10000;
    static constexpr int kMaxExpandReplacements = 1000;

    CScriptEngine() = default;

    // Reads the file at `path` (no newline translation). Returns 1 on success,
    // -1 when the file cannot be opened (the engine is then unchanged).
    int Load(const std::string& path);
    // The same from the file's bytes; `name` only names the script in the loop-guard message.
    int LoadFromMemory(std::string_view bytes, const std::string& name = "<memory>");

    // Keeps the pointer; the host keeps the table alive as long as the engine.
    // nullptr (the default) makes every numbered variable a dead slot (reads 0, drops writes).
    void SetVariableTable(ScriptVarTable* table) { m_varTable = table; }

    // Runs one step; *argCount receives the number of meaningful args.
    ScriptCode Step(ScriptArgs& args, int* argCount);
    // A host calls this before the steps that follow the player's action (or a mode's entry):
    // the step limit counts from here. A returned End starts a new run too.
    void BeginRun()
    {
        m_runSteps = 0;
        m_runJumpedBack = false;
    }
    void SetStepLimit(int limit) { m_stepLimit = limit; }  // for fuzzing, lint and tests

    // Where a run that passed the step limit stopped; handed out once, after its End.
    struct Runaway {
        int line = 0;       // the line the script would have run next (0-based)
        std::string label;  // the label the script last reached, raw bytes; empty for none
        bool looped = true;  // the run jumped back at least once; else it was only long
    };
    std::optional<Runaway> TakeRunaway();

    // The filter sees the texts of every later step; nullptr (the default) shows them as written.
    // Load keeps it. The caller keeps the filter alive as long as the engine uses it.
    void SetTextFilter(CScriptTextFilter* filter) { m_textFilter = filter; }

    // Host operations.
    int SelectChoice(int k);  // k outside 1..14: returns 0, changes nothing
    int GetLayerX() const;
    int GetLayerY() const;
    int GetEnemySlot(int i) const;
    int JumpToLabel(const std::string& name);
    int SetCurrentLine(int line);
    int GetCurrentLine() const { return m_current; }

    // Variable helpers (public so that tests can reach them).
    // The cell that an integer variable name designates; nullptr for a numbered reference
    // above 1023 or to a slot that designates no cell (reads as 0, writes are dropped).
    int32_t* IntVarRef(const std::string& name);
    // Replaces @name@ references in place (bounded: kMaxExpandBytes, kMaxExpandReplacements).
    void ExpandVariables(std::string& text);

    // Inspection, for the tool and the tests.
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const std::string& GetLine(int i) const;  // empty past the end
    int GetFileLine(int i) const;  // the file's line (from 1) on which line i starts; 0 past the end
    int FindLabel(const std::string& name) const;  // 0 = no such label
    bool IsComplemented() const { return m_complemented; }
    int GetLastKind() const { return m_lastKind; }
    int GetReturnLine() const { return m_returnLine; }
    const std::string& GetChoiceTarget(int k) const;  // k 1..14, else empty
    const std::string& GetStringVar(const std::string& name) const;  // empty = not set
    const std::string& GetName() const { return m_name; }
    // Every label with its line, and the named variables with their values (a dead alias reads
    // 0), for the test-play panel.
    const std::unordered_map<std::string, int>& GetLabels() const { return m_labels; }
    std::vector<std::pair<std::string, int32_t>> GetIntVars() const;
    const std::unordered_map<std::string, std::string>& GetStringVars() const { return m_stringVars; }

private:
    void BuildLabels();
    int32_t ReadOperand(const std::string& text);
    bool RunIntAssignment(const std::string& line);
    void RunAlias(const std::string& line);
    void RunStringAssignment(const std::string& line);
    // Returns the target line (nonzero) or 0 when the label is undefined.
    int EvalIf(const std::string& line);
    ScriptCode RunChoice(const std::string& line, ScriptCode code, ScriptArgs& args, int* argCount);
    void RunFields(const std::string& line, int n, const char* def, ScriptArgs& args, int* argCount);
    ScriptCode FilterTexts(int line, ScriptCode code, ScriptArgs& args, int argCount);

    std::string m_name;
    std::vector<std::string> m_lines;
    std::vector<int> m_fileLines;
    std::unordered_map<std::string, int> m_labels;
    bool m_complemented = false;

    int m_stepLimit = kMaxRunSteps;
    int64_t m_runSteps = 0;
    bool m_runJumpedBack = false;  // this run jumped to a line at or before the jump
    int m_lastLabelLine = -1;  // the label line the script last reached; -1 for none
    std::optional<Runaway> m_runaway;
    int m_current = 0;
    int m_returnLine = 0;
    int m_lastKind = 0;
    std::array<std::string, kMaxChoices + 1> m_choiceTargets{};
    int m_layerX = 0;
    int m_layerY = 0;
    std::array<int, 5> m_enemySlots{};

    ScriptVarTable* m_varTable = nullptr;
    CScriptTextFilter* m_textFilter = nullptr;
    std::unordered_map<std::string, std::string> m_stringVars;
    struct IntVar {
        int32_t own = 0;
        int32_t* ref = nullptr;  // &own, or the cell an alias bound (nullptr = dead slot)
    };
    std::unordered_map<std::string, IntVar> m_intVars;  // node-based: &own stays valid
};
