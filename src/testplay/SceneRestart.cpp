/*
 * Finds labels in a script engine and starts the scene again at one. The lookups read only the
 * engine's label list and take a FindLabel result of 0 as no such label. RestartScene moves the
 * engine, empties the windows, copies canvas 0 to the back buffer and sends Enter.
 */
#include "testplay/SceneRestart.h"

#include <algorithm>
#include <cctype>

#include "app/GameDlg.h"
#include "app/GameMode.h"

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // Each byte goes through unsigned char, so bytes above 0x7F are valid arguments to toupper.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

std::string RunningLabel(const CScriptEngine& script)
{
    std::string best;
    int bestLine = -1;
    for (const auto& [name, line] : script.GetLabels())
        if (line < script.GetCurrentLine() && line > bestLine) {
            best = name;
            bestLine = line;
        }
    return best;
}

std::optional<std::string> LabelAnyCase(const CScriptEngine& script, const std::string& name)
{
    if (script.FindLabel(name) != 0)
        return name;
    for (const auto& [label, line] : script.GetLabels())
        if (line != 0 && SameIgnoringCase(label, name))
            return label;
    return std::nullopt;
}

bool SceneRunning(CGameDlg& dlg)
{
    return dlg.m_mode == Scene && dlg.m_script;
}

void RestartScene(CGameDlg& dlg, const std::string& label)
{
    CScriptEngine& script = *dlg.m_script;
    if (label.empty() || script.FindLabel(label) == 0)
        script.SetCurrentLine(0);
    else
        script.JumpToLabel(label);
    dlg.m_windowsHidden = 0;
    CDisplay& display = dlg.m_display;
    Rect all{0, 0, display.Header(0).width, display.Header(0).height};
    display.CopyToBackBuffer(0, 0, all, 0);
    dlg.Dispatch(dlg.m_mouseX, dlg.m_mouseY, Enter);
}
