/*
 * Interprets a line-based scene script. Load reads a file, LoadFromMemory splits it into lines
 * with their file line numbers, and BuildLabels indexes every label line. Step runs inline
 * statements (assignments, jumps, calls, conditions, labels) itself and returns at the first line
 * the host must act on, with its fields in args. A step budget, charged extra for host lines and
 * reset at End, ends the scene once it is used up. Integer variables are named cells or numbered
 * slots in an external table reached through IntVarRef, string variables live in a map, and
 * ExpandVariables substitutes both into texts.
 */
#include "ScriptEngine.h"

#include "platform/FileReader.h"
#include "script/ScriptReader.h"
#include "script/ScriptTextFilter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

// ---------------------------------------------------------------------------
// Helpers

namespace {

// FindByte starting at `from`, which must be a character boundary.
int FindByteFrom(std::string_view text, char c, size_t from)
{
    const size_t n = text.size();
    size_t i = from;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // A lead byte starts a two-byte character, so its second byte is skipped and can never
        // match c; a lead byte in the last position steps past n and ends the loop.
        if (IsLeadByte(b)) {
            i += 2;
        } else {
            if (text[i] == c)
                return static_cast<int>(i);
            i += 1;
        }
    }
    return -1;
}

}  // namespace

int FindByte(std::string_view text, char c)
{
    return FindByteFrom(text, c, 0);
}

std::string SplitFirst(std::string& text, char sep)
{
    const int p = FindByte(text, sep);
    // With no separator the whole text is returned and text is left empty.
    if (p < 0) {
        std::string head;
        head.swap(text);
        return head;
    }
    std::string head = text.substr(0, static_cast<size_t>(p));
    // The separator is dropped: "a,b,c" gives "a" and leaves "b,c".
    text.erase(0, static_cast<size_t>(p) + 1);
    return head;
}

int32_t ScriptAtoi(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    // Skips the space and the characters tab through carriage return, as isspace does in the C
    // locale.
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // strtol on LP64: saturate at LONG_MAX / LONG_MIN, then (int) truncates.
    uint64_t mag = 0;
    bool overflow = false;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (!overflow) {
            mag = mag * 10 + static_cast<uint64_t>(text[i] - '0');
            if (mag > (static_cast<uint64_t>(1) << 63))
                overflow = true;
        }
    }
    int64_t value;
    if (negative) {
        value = (overflow || mag >= (static_cast<uint64_t>(1) << 63)) ? std::numeric_limits<int64_t>::min()
                                                                      : -static_cast<int64_t>(mag);
    } else {
        value = (overflow || mag > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    ? std::numeric_limits<int64_t>::max()
                    : static_cast<int64_t>(mag);
    }
    // Only the low 32 bits of the 64-bit value are kept: "4294967297" gives 1, and "-1" gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

namespace {

bool BeginsWith(const std::string& line, std::string_view key)
{
    return line.size() >= key.size() && line.compare(0, key.size(), key) == 0;
}

// The rest of the line: everything after the first space, or empty.
std::string RestOfLine(const std::string& line)
{
    std::string rest = line;
    SplitFirst(rest, ' ');
    return rest;
}

void DeleteSpaces(std::string& s)
{
    // Compacts in place, keeping order; only the space character is removed, not tabs.
    size_t w = 0;
    for (char c : s)
        if (c != ' ')
            s[w++] = c;
    s.resize(w);
}

// Returned by reference from the accessors when an index or name is missing, so it must outlive
// every caller.
const std::string kEmpty;

}  // namespace

// ---------------------------------------------------------------------------
// Loading

int CScriptEngine::Load(const std::string& path)
{
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, kMaxScriptFileBytes, bytes);
    ReportUnreadFile(path, read);
    // -1 only when the file cannot be read; LoadFromMemory itself always returns 1.
    if (!read.Ok())
        return -1;
    return LoadFromMemory(bytes, path);
}

int CScriptEngine::LoadFromMemory(std::string_view bytes, const std::string& name)
{
    m_name = name;
    ScriptFile file = ReadScriptFile(bytes);
    m_complemented = file.complemented;
    m_lines.clear();
    m_fileLines.clear();
    // Keeps m_lines and m_fileLines parallel, so index i of each describes the same script line.
    for (ScriptFileLine& line : file.lines) {
        m_lines.push_back(std::move(line.text));
        m_fileLines.push_back(line.fileLine);
    }
    // The run state starts over for the new script, while variables, choice targets, m_returnLine
    // and the layer and enemy fields keep their values.
    m_current = 0;
    m_lastKind = 0;
    m_runSteps = 0;
    m_runJumpedBack = false;
    m_lastLabelLine = -1;
    m_runaway.reset();
    // Labels index into m_lines, so they are rebuilt each time m_lines is replaced.
    BuildLabels();
    return 1;
}

void CScriptEngine::BuildLabels()
{
    m_labels.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& l = m_lines[i];
        // A label's name is everything after the first space; a later label with the same name
        // overwrites the index, so the last one wins.
        if (BeginsWith(l, "#LABEL") || BeginsWith(l, "##"))
            m_labels[RestOfLine(l)] = static_cast<int>(i);
    }
}

int CScriptEngine::FindLabel(const std::string& name) const
{
    auto it = m_labels.find(name);
    // 0 doubles as "not found", so a label on the first line behaves as missing wherever callers
    // test for 0.
    return it == m_labels.end() ? 0 : it->second;
}

const std::string& CScriptEngine::GetLine(int i) const
{
    if (i < 0 || i >= GetLineCount())
        return kEmpty;
    return m_lines[static_cast<size_t>(i)];
}

int CScriptEngine::GetFileLine(int i) const
{
    if (i < 0 || i >= GetLineCount())
        return 0;
    return m_fileLines[static_cast<size_t>(i)];
}

const std::string& CScriptEngine::GetChoiceTarget(int k) const
{
    // Valid choices are 1 to kMaxChoices; the shown code never fills index 0.
    if (k < 1 || k > kMaxChoices)
        return kEmpty;
    return m_choiceTargets[static_cast<size_t>(k)];
}

const std::string& CScriptEngine::GetStringVar(const std::string& name) const
{
    auto it = m_stringVars.find(name);
    return it == m_stringVars.end() ? kEmpty : it->second;
}

std::vector<std::pair<std::string, int32_t>> CScriptEngine::GetIntVars() const
{
    std::vector<std::pair<std::string, int32_t>> vars;
    for (const auto& [name, var] : m_intVars)
        vars.emplace_back(name, var.ref ? *var.ref : 0);
    return vars;
}

// ---------------------------------------------------------------------------
// Variables and expressions

int32_t* CScriptEngine::IntVarRef(const std::string& name)
{
    // A name that parses to a positive number addresses a numbered slot, so "12" and "12abc" both
    // reach slot 12, while "0", "-3" or "x" name a map entry.
    const int32_t n = ScriptAtoi(name);
    if (n > 0) {
        if (n >= kScriptVarCount || m_varTable == nullptr)
            return nullptr;  // dead slot: reads 0, writes dropped
        return (*m_varTable)[static_cast<size_t>(n)];
    }
    auto [it, inserted] = m_intVars.try_emplace(name);
    // A new entry points at its own storage; RunAlias may later point ref at another cell, and
    // try_emplace leaves an existing entry, so an alias keeps its target.
    if (inserted)
        it->second.ref = &it->second.own;
    return it->second.ref;
}

int32_t CScriptEngine::ReadOperand(const std::string& text)
{
    // "$name" reads a variable; anything else is a literal as ScriptAtoi reads it, so "abc" gives
    // 0.
    if (!text.empty() && text[0] == '$') {
        const int32_t* cell = IntVarRef(text.substr(1));
        return cell ? *cell : 0;
    }
    return ScriptAtoi(text);
}

void CScriptEngine::RunStringAssignment(const std::string& line)
{
    std::string rest = line.substr(1);
    // "@name=value": the text after the first "=" is stored unchanged, spaces included; without
    // "=" the whole rest is the name and the value is empty.
    std::string name = SplitFirst(rest, '=');
    m_stringVars[name] = rest;
}

bool CScriptEngine::RunIntAssignment(const std::string& line)
{
    // Skips "#$" and removes all spaces, so "#$ x = a + 3" becomes "x=a+3".
    std::string text = line.substr(2);
    DeleteSpaces(text);
    std::string x = text;
    const std::string target = SplitFirst(x, '=');
    int32_t* cell = IntVarRef(target);

    char op = 0;
    // Later tests override earlier ones, so / beats *, * beats - and - beats +, whatever their
    // positions: in "5-2*3" the operator is *, the left side "5-2" reads as 5, and the result is
    // 15. "x=-5" works as 0 - 5.
    if (x.find('+') != std::string::npos) op = '+';
    if (x.find('-') != std::string::npos) op = '-';
    if (x.find('*') != std::string::npos) op = '*';
    if (x.find('/') != std::string::npos) op = '/';

    if (op == 0) {
        const int32_t v = ReadOperand(x);
        if (cell)
            *cell = v;
        return true;
    }
    std::string right = x;
    const std::string left = SplitFirst(right, op);
    const int32_t a = ReadOperand(left);
    const int32_t b = ReadOperand(right);
    // Sums, differences and products are taken unsigned, so they wrap modulo 2^32 instead of
    // overflowing a signed int.
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    int32_t result = 0;
    switch (op) {
    case '+': result = static_cast<int32_t>(ua + ub); break;
    case '-': result = static_cast<int32_t>(ua - ub); break;
    case '*': result = static_cast<int32_t>(ua * ub); break;
    default:
        if (b == 0)
            return false;  // division by zero: the target is left unchanged
        if (a == std::numeric_limits<int32_t>::min() && b == -1)
            result = a;  // wraps
        else
            result = a / b;
        break;
    }
    // A dead numbered target still has its right side read, but the result is dropped.
    if (cell)
        *cell = result;
    return true;
}

void CScriptEngine::RunAlias(const std::string& line)
{
    // "#ALIAS name,target" points the name's entry at the target's cell, so reads and writes
    // through either share one value; a target that is not a numbered slot is created as a named
    // variable if needed.
    std::string rest = RestOfLine(line);
    const std::string alias = SplitFirst(rest, ',');
    int32_t* target = IntVarRef(rest);
    auto [it, inserted] = m_intVars.try_emplace(alias);
    it->second.ref = target;
}

void CScriptEngine::ExpandVariables(std::string& text)
{
    constexpr char kMask = '\x01';  // neither "@" nor a lead byte: FindByte parses alike
    std::vector<size_t> masked;
    // The size bound is kMaxExpandBytes, or the text's own size if that is already larger, so a
    // long starting text is never over the bound by itself.
    const size_t limit = text.size() > kMaxExpandBytes ? text.size() : kMaxExpandBytes;
    int replacements = 0;
    // The rules restart every search at the beginning. No unmasked "@" lies before the last
    // position found, and the bytes before it never change, so searching on from there finds
    // the same "@" (and keeps the expansion linear in practice).
    size_t from = 0;
    for (;;) {
        const int p = FindByteFrom(text, '@', from);
        if (p < 0)
            break;
        // The opening "@" is masked before the closing one is searched for, so the two are found
        // as distinct bytes; a reference left unexpanded keeps its mask so later searches pass
        // over it.
        text[static_cast<size_t>(p)] = kMask;
        const int q = FindByteFrom(text, '@', static_cast<size_t>(p) + 1);
        if (q < 0) {
            // An unmatched "@" is restored and ends the scan.
            text[static_cast<size_t>(p)] = '@';
            break;
        }
        const size_t up = static_cast<size_t>(p), uq = static_cast<size_t>(q);
        const std::string name = text.substr(up + 1, uq - up - 1);
        std::string value;
        auto sv = m_stringVars.find(name);
        // A non-empty string variable wins; otherwise the name is tried as an integer, which
        // creates a named entry if none exists, and only a positive value is written, so 0 or a
        // negative leaves the reference as written.
        if (sv != m_stringVars.end() && !sv->second.empty()) {
            value = sv->second;
        } else {
            const int32_t* cell = IntVarRef(name);
            const int32_t v = cell ? *cell : 0;
            if (v > 0)
                value = std::to_string(v);
        }
        if (value.empty()) {
            masked.push_back(up);  // leave the reference; keep its "@" masked
            // The search resumes just after the masked "@", so its closing "@" can open the next
            // reference: in "@a@b@" with a unset, "@b@" is tried next.
            from = up + 1;
            continue;
        }
        const size_t newSize = text.size() - (uq - up + 1) + value.size();
        if (replacements >= kMaxExpandReplacements || newSize > limit) {
            text[up] = '@';  // bound reached: leave this and every later reference as written
            break;
        }
        text.replace(up, uq - up + 1, value);
        ++replacements;
        // Resuming at the start of the inserted value means a value holding "@" is scanned again
        // and can expand further, up to the replacement bound.
        from = up;
        // Masked positions inside the replaced range are gone; later ones shift.
        size_t w = 0;
        for (size_t m : masked) {
            if (m < up)
                masked[w++] = m;
            else if (m > uq)
                masked[w++] = m - (uq - up + 1) + value.size();
        }
        masked.resize(w);
    }
    for (size_t m : masked)
        text[m] = '@';
}

// ---------------------------------------------------------------------------
// Host commands

void CScriptEngine::RunFields(const std::string& line, int n, const char* def, ScriptArgs& args,
                              int* argCount)
{
    // Splits the rest of the line at commas and fills missing fields up to n with def; the count
    // reported is n even when more fields were given, so "#LAY a,b" with n 5 gives a, b, -1, -1,
    // -1. A trailing comma adds no empty field, since the loop stops once the rest is empty.
    std::string rest = RestOfLine(line);
    int k = 0;
    while (!rest.empty()) {
        std::string field = SplitFirst(rest, ',');
        if (k < kScriptArgs)
            args[static_cast<size_t>(k)] = std::move(field);  // fields beyond 50 are ignored
        ++k;
    }
    for (int j = k; j < n; ++j)
        args[static_cast<size_t>(j)] = def;
    *argCount = n;
}

ScriptCode CScriptEngine::RunChoice(const std::string& line, ScriptCode code, ScriptArgs& args,
                                    int* argCount)
{
    std::string rest = RestOfLine(line);
    std::string head = SplitFirst(rest, ',');
    // The choice count is read only after variables in the first field are expanded, so it can
    // come from a variable.
    ExpandVariables(head);
    args[0] = head;
    // A count of zero or less consumes no line, and only args[0] is filled.
    const int32_t n = ScriptAtoi(args[0]);
    const int lineCount = GetLineCount();
    int64_t cur = m_current;
    // The next n lines are taken as choices whatever they hold: a "#S text,label" line gives its
    // expanded text and its label, and any other line gives "Detected Error" with no target.
    for (int64_t i = 1; i <= n; ++i) {
        ++cur;
        // Past the end of the script, the remaining choices up to kMaxChoices get the error text,
        // and cur moves to where n lines would have ended.
        if (cur >= lineCount) {
            // Only empty lines remain: each is consumed as a missing "#S" line.
            for (int64_t j = i; j <= n && j <= kMaxChoices; ++j) {
                args[static_cast<size_t>(j)] = "Detected Error";
                m_choiceTargets[static_cast<size_t>(j)].clear();
            }
            cur += n - i;
            break;
        }
        if (i > kMaxChoices)
            continue;  // consumed, ignored
        const std::string& l = m_lines[static_cast<size_t>(cur)];
        if (BeginsWith(l, "#S")) {
            std::string choice = RestOfLine(l);
            std::string text = SplitFirst(choice, ',');
            ExpandVariables(text);
            args[static_cast<size_t>(i)] = std::move(text);
            m_choiceTargets[static_cast<size_t>(i)] = std::move(choice);
        } else {
            args[static_cast<size_t>(i)] = "Detected Error";
            m_choiceTargets[static_cast<size_t>(i)].clear();
        }
    }
    ++cur;
    // 64-bit arithmetic keeps a huge count from overflowing; the capped result lies past the end,
    // so the next Step ends the scene.
    m_current = cur > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(cur);
    *argCount = n > kMaxChoices ? kMaxChoices + 1 : static_cast<int>(n) + 1;
    // SelectChoice tests for this value to tell whether a choice is still pending.
    m_lastKind = 6;
    return code;
}

int CScriptEngine::SelectChoice(int k)
{
    if (k < 1 || k > kMaxChoices)
        return 0;
    // A choice with no target, or whose target matches no label, leaves m_current unchanged and
    // returns 0.
    const int line = FindLabel(m_choiceTargets[static_cast<size_t>(k)]);
    if (line == 0)
        return 0;
    m_current = line + 1;
    m_lastLabelLine = line;
    // 1 when the last code stored was the one RunChoice sets, -1 otherwise.
    return m_lastKind == 6 ? 1 : -1;
}

int CScriptEngine::GetLayerX() const
{
    return (m_lastKind == 5 || m_lastKind == 7) ? m_layerX : -1;
}

int CScriptEngine::GetLayerY() const
{
    return (m_lastKind == 5 || m_lastKind == 7) ? m_layerY : -1;
}

int CScriptEngine::GetEnemySlot(int i) const
{
    if (i < 0 || i > 4)
        return -1;
    return m_enemySlots[static_cast<size_t>(i)];
}

int CScriptEngine::JumpToLabel(const std::string& name)
{
    const int line = FindLabel(name);
    // Unlike Step's jumps, this does not mark a backward jump, and a missing label leaves the
    // position unchanged.
    if (line == 0)
        return m_current;
    m_current = line + 1;
    m_lastLabelLine = line;
    return m_current;
}

int CScriptEngine::SetCurrentLine(int line)
{
    m_current = line;
    // Clamped to the last line and then to 0, so an empty script gives 0.
    if (m_current >= GetLineCount())
        m_current = GetLineCount() - 1;
    if (m_current < 0)
        m_current = 0;
    return m_current;
}

// ---------------------------------------------------------------------------
// Condition

int CScriptEngine::EvalIf(const std::string& line)
{
    // Drops "#IF " and every space: "#IF $a >= 3, yes, no" becomes "$a>=3,yes,no".
    std::string text = line.size() > 4 ? line.substr(4) : std::string();
    DeleteSpaces(text);
    std::string c = SplitFirst(text, ',');
    const std::string thenLabel = SplitFirst(text, ',');
    const std::string& elseLabel = text;

    // Two-character operators come first so ">=" is not read as ">"; an operator at position 0
    // does not count, and a condition with no operator is false.
    static constexpr std::string_view kOps[] = {">=", "<=", "==", "!=", ">", "<"};
    int chosen = -1;
    size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t p = c.find(kOps[i]);
        if (p != std::string::npos && p > 0) {
            chosen = i;
            at = p;
            break;
        }
    }
    bool cond = false;
    if (chosen >= 0) {
        // The operator becomes a comma so SplitFirst can separate the operands.
        c.replace(at, kOps[chosen].size(), ",");
        std::string right = c;
        const std::string left = SplitFirst(right, ',');
        const int32_t a = ReadOperand(left);
        const int32_t b = ReadOperand(right);
        switch (chosen) {
        case 0: cond = a >= b; break;
        case 1: cond = a <= b; break;
        case 2: cond = a == b; break;
        case 3: cond = a != b; break;
        case 4: cond = a > b; break;
        default: cond = a < b; break;
        }
    }
    // A missing label gives 0, which Step treats as "no jump".
    return FindLabel(cond ? thenLabel : elseLabel);
}

ScriptCode CScriptEngine::FilterTexts(int line, ScriptCode code, ScriptArgs& args, int argCount)
{
    if (m_textFilter)
        m_textFilter->FilterTexts(*this, line, code, args, argCount);
    return code;
}

// ---------------------------------------------------------------------------
// Step

std::optional<CScriptEngine::Runaway> CScriptEngine::TakeRunaway()
{
    std::optional<Runaway> runaway;
    // The report is handed over and cleared, so each runaway is reported once.
    runaway.swap(m_runaway);
    return runaway;
}

ScriptCode CScriptEngine::Step(ScriptArgs& args, int* argCount)
{
    *argCount = 0;

    auto finish = [&](ScriptCode code) {
        m_lastKind = static_cast<int>(code);
        // The scene is over at an End; any other line goes to the host, which does work for it.
        if (code == ScriptCode::End) {
            m_runSteps = 0;
            m_runJumpedBack = false;
        } else {
            // With the count made at the top of the loop, each host line costs kHostLineSteps in
            // all, so a script cycling only through host lines also reaches the limit.
            m_runSteps += kHostLineSteps - 1;
        }
        return code;
    };
    auto jumpTo = [&](int labelLine) {
        // A jump to an earlier line is remembered for the runaway report.
        m_runJumpedBack = m_runJumpedBack || labelLine < m_current;
        m_current = labelLine + 1;
        m_lastLabelLine = labelLine;
    };
    auto cont = [&]() {  // Continue with args[0] = "", count 0, after moving to the next line
        ++m_current;
        args[0].clear();
        *argCount = 0;
        return finish(ScriptCode::Continue);
    };
    auto restCommand = [&](const std::string& line, ScriptCode code) {
        args[0] = RestOfLine(line);
        *argCount = 1;
        ++m_current;
        return finish(code);
    };
    auto bareCommand = [&](ScriptCode code) {
        args[0].clear();
        *argCount = 0;
        ++m_current;
        return finish(code);
    };

    for (;;) {
        // Running off either end ends the scene without moving m_current.
        if (m_current < 0 || m_current >= GetLineCount())
            return finish(ScriptCode::End);
        if (m_runSteps >= m_stepLimit) {
            // The script loops without ever waiting for the player: end the scene and say where.
            m_runaway = Runaway{m_current, m_lastLabelLine >= 0 ? RestOfLine(GetLine(m_lastLabelLine)) : std::string(),
                                m_runJumpedBack};
            args[0].clear();
            *argCount = 0;
            return finish(ScriptCode::End);
        }
        ++m_runSteps;
        const std::string& line = m_lines[static_cast<size_t>(m_current)];
        const char first = line.empty() ? '\0' : line[0];

        if (first == '@') {  // 1
            RunStringAssignment(line);
            ++m_current;
        } else if (first == '#') {
            if (BeginsWith(line, "#JMP") || BeginsWith(line, "#SUB")) {  // 2, 3
                // Only #SUB saves a return point, and just one: a nested #SUB overwrites it, and
                // #RET resumes after the last #SUB run.
                if (line[1] == 'S')
                    m_returnLine = m_current;
                const int target = FindLabel(RestOfLine(line));
                // An unknown label moves on a line but returns Continue to the host instead of
                // running on.
                if (target == 0)
                    return cont();
                jumpTo(target);
            } else if (BeginsWith(line, "#RET")) {  // 4
                // With no return pending, #RET returns Continue on the next line.
                if (m_returnLine == 0)
                    return cont();
                m_current = m_returnLine + 1;
                m_returnLine = 0;
            } else if (BeginsWith(line, "#YNSEL")) {  // 5
                const int at = m_current;
                // Choices return without finish, so they add no host-line charge and leave
                // m_lastKind as RunChoice set it.
                const ScriptCode code = RunChoice(line, ScriptCode::YnSel, args, argCount);
                return FilterTexts(at, code, args, *argCount);
            } else if (BeginsWith(line, "#SEL")) {  // 6
                const int at = m_current;
                const ScriptCode code = RunChoice(line, ScriptCode::Sel, args, argCount);
                return FilterTexts(at, code, args, *argCount);
            } else if (BeginsWith(line, "#ROLL")) {  // 7
                return restCommand(line, ScriptCode::Roll);
            } else if (BeginsWith(line, "#WAIT")) {  // 8
                return restCommand(line, ScriptCode::Wait);
            } else if (BeginsWith(line, "#SPEED")) {  // 9
                return restCommand(line, ScriptCode::Speed);
            } else if (BeginsWith(line, "#PICTURE")) {  // 10
                return restCommand(line, ScriptCode::Picture);
            } else if (BeginsWith(line, "#LAY")) {  // 11
                RunFields(line, 5, "-1", args, argCount);
                // The second and third fields are kept as the layer position that GetLayerX and
                // GetLayerY report.
                m_layerX = ScriptAtoi(args[1]);
                m_layerY = ScriptAtoi(args[2]);
                ++m_current;
                return finish(ScriptCode::Lay);
            } else if (BeginsWith(line, "#FINIT")) {  // 12
                RunFields(line, 4, "-1", args, argCount);
                // The first four fields become the enemy slots, -1 where a field is missing.
                for (size_t i = 0; i < 4; ++i)
                    m_enemySlots[i] = ScriptAtoi(args[i]);
                ++m_current;
                return finish(ScriptCode::FInit);
            } else if (BeginsWith(line, "#UFACE")) {  // 13
                RunFields(line, 2, "0", args, argCount);
                ++m_current;
                return finish(ScriptCode::UFace);
            } else if (BeginsWith(line, "#LFACE")) {  // 14
                RunFields(line, 2, "0", args, argCount);
                ++m_current;
                return finish(ScriptCode::LFace);
            } else if (BeginsWith(line, "#FIGHT")) {  // 15
                return restCommand(line, ScriptCode::Fight);
            } else if (BeginsWith(line, "#COMSTART")) {  // 16
                return bareCommand(ScriptCode::ComStart);
            } else if (BeginsWith(line, "#MSTART")) {  // 17
                return bareCommand(ScriptCode::MStart);
            } else if (BeginsWith(line, "#MCONT")) {  // 18
                return bareCommand(ScriptCode::MCont);
            } else if (BeginsWith(line, "#MINIT")) {  // 19
                return bareCommand(ScriptCode::MInit);
            } else if (BeginsWith(line, "#REPAIR")) {  // 20
                return restCommand(line, ScriptCode::Repair);
            } else if (BeginsWith(line, "#SAVE")) {  // 21
                return restCommand(line, ScriptCode::Save);
            } else if (BeginsWith(line, "#MUSIC")) {  // 22
                return restCommand(line, ScriptCode::Music);
            } else if (BeginsWith(line, "#SOUND")) {  // 23
                return restCommand(line, ScriptCode::Sound);
            } else if (BeginsWith(line, "#END")) {  // 24: stays on its line
                // m_current stays on the #END line, so every later Step returns End again.
                args[0].clear();
                *argCount = 0;
                return finish(ScriptCode::End);
            } else if (BeginsWith(line, "#LABEL") || BeginsWith(line, "##")) {  // 25, 26
                // Passing a label records it for the runaway report; otherwise it is skipped.
                m_lastLabelLine = m_current;
                ++m_current;
            } else if (BeginsWith(line, "#$")) {  // 28
                // The result of the assignment is ignored, so a division by zero still moves on.
                RunIntAssignment(line);
                ++m_current;
            } else if (BeginsWith(line, "#ALIAS")) {  // 29
                RunAlias(line);
                ++m_current;
            } else if (BeginsWith(line, "#IF")) {  // 30
                const int target = EvalIf(line);
                if (target == 0)
                    return cont();
                jumpTo(target);
            } else if (line.size() > 1) {  // 31
                // Any other "#" line of two or more characters goes to the host whole, as Continue
                // with one argument, including "#S" lines met outside a choice.
                args[0] = line;
                *argCount = 1;
                ++m_current;
                return finish(ScriptCode::Continue);
            } else {  // 32
                ++m_current;
            }
        } else if (first == '%' && BeginsWith(line, "%%")) {  // 27
            // A single "%" line is skipped below as a one-character line, and "%x" is shown as
            // text.
            ++m_current;
        } else if (first == '\'' || first == ',') {  // 33, 34
            // The speaker is the first word after the mark and the rest is the speech, both after
            // expansion: ",Ann hello @n@" with n = 3 gives "Ann" and "hello 3".
            std::string text = line.substr(1);
            ExpandVariables(text);
            args[0] = SplitFirst(text, ' ');
            args[1] = std::move(text);
            *argCount = 2;
            ++m_current;
            const ScriptCode code = finish(first == '\'' ? ScriptCode::UpperSpeech : ScriptCode::LowerSpeech);
            // m_current has already moved on, so m_current - 1 is the speech line itself.
            return FilterTexts(m_current - 1, code, args, *argCount);
        } else if (line.size() <= 1) {  // 35
            ++m_current;
        } else {  // 36
            args[0] = line;
            ExpandVariables(args[0]);
            *argCount = 1;
            ++m_current;
            // Plain text lines are expanded whole and sent as one argument.
            const ScriptCode code = finish(ScriptCode::Text);
            return FilterTexts(m_current - 1, code, args, *argCount);
        }
        // An inline statement: args[0] = "", count 0, back to step 2.
        args[0].clear();
    }
}
