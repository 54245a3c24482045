/*
 * Carries out two test-play panel commands and returns the text the panel shows. SetTestValue
 * splits NAME=VALUE and checks that the value fits 32 bits. CellNamed then finds the int32 cell
 * behind NAME, and SetTestValue writes the value there. JumpToLabel finds a label in any letter
 * case and hands it to RestartScene.
 */
#include "testplay/TestPlayCommands.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "app/GameDlg.h"
#include "data/TextEncoding.h"
#include "script/ScriptReading.h"
#include "testplay/SceneRestart.h"
#include "platform/EngineTexts.h"

namespace {

// `out` is set even on a false return, so only a true return makes it usable.
bool ParseValue(const std::string& text, long long low, long long high, long long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE && out >= low && out <= high;
}

bool IsNumber(const std::string& text)
{
    long long ignored = 0;
    return ParseValue(text, 0, std::numeric_limits<int32_t>::max(), ignored);
}

// The cell NAME designates, or nullptr with `why` set.
int32_t* CellNamed(CGameDlg& dlg, const std::string& name, std::string& why)
{
    long long n = 0;
    // Only digits up to INT32_MAX count as a number, so "-1" falls through to the named cells.
    // Variable 0, numbers from kScriptVarCount up and a null slot all hold nothing.
    if (IsNumber(name)) {
        ParseValue(name, 0, std::numeric_limits<int32_t>::max(), n);
        int32_t* cell = n > 0 && n < kScriptVarCount ? dlg.m_scriptVars[size_t(n)] : nullptr;
        if (!cell)
            why = EngineText("Variable {1} holds nothing.", {name});
        return cell;
    }
    // These names are case-sensitive, unlike the script variables below; GOLD and KINGDOM.0 are
    // the same cell.
    if (name == "GOLD")
        return &dlg.m_gameState.kingdomValues[0];
    if (name == "WEEK")
        return &dlg.m_gameState.week;
    if (name.rfind("KINGDOM.", 0) == 0) {
        if (ParseValue(name.substr(8), 0, 4, n))
            return &dlg.m_gameState.kingdomValues[n];
        why = EngineText("Kingdom values are KINGDOM.0 to KINGDOM.4.");
        return nullptr;
    }
    // The first variable matching in any case wins, in GetIntVars order.
    if (dlg.m_script)
        for (const auto& [var, value] : dlg.m_script->GetIntVars())
            if (SameIgnoringCase(var, name))
                return dlg.m_script->IntVarRef(var);
    why = EngineText("The script has no variable {1}.", {name});
    return nullptr;
}

} // namespace

std::string SetTestValue(CGameDlg& dlg, const std::string& entry)
{
    const size_t equals = entry.find('=');
    if (equals == std::string::npos)
        return EngineText("Type NAME=VALUE to set a value.");
    const std::string name = entry.substr(0, equals);
    long long value = 0;
    // The value is checked before the name. The name is not trimmed, so "GOLD =5" looks up "GOLD
    // ".
    if (!ParseValue(entry.substr(equals + 1), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                    value))
        return EngineText("The value must be a whole 32-bit number.");
    std::string why;
    int32_t* cell = CellNamed(dlg, name, why);
    if (!cell)
        return why;
    *cell = int32_t(value);
    return EngineText("{1} is now {2}.", {name, std::to_string(value)});
}

bool JumpToLabel(CGameDlg& dlg, const std::string& label, std::string& said)
{
    if (label.empty()) {
        said = EngineText("Type the label to start the scene at.");
        return false;
    }
    std::optional<std::string> found = SceneRunning(dlg) ? LabelAnyCase(*dlg.m_script, label) : std::nullopt;
    if (!found) {
        said = SceneRunning(dlg) ? EngineText("The script has no label {1}.", {GbkToUtf8(label)})
                                  : EngineText("No scene is running.");
        // MissingLabelHint starts with "; ", which substr(2) drops; the label goes in as code page
        // 936 when it converts, else as typed.
        if (SceneRunning(dlg))
            if (const std::string hint = MissingLabelHint(*dlg.m_script, Utf8ToGbk(label).value_or(label)); !hint.empty())
                said += " " + GbkToUtf8(hint.substr(2));
        return false;
    }
    RestartScene(dlg, *found);
    said = EngineText("The scene starts again at {1}.", {GbkToUtf8(*found)});
    return true;
}
