#pragma once
#include <optional>
#include <string>

class CGameDlg;
class CScriptEngine;

// The last label the engine has passed: the label line nearest above the line it runs next;
// empty when it is above every label.
std::string RunningLabel(const CScriptEngine& script);

// Equal but for the case of ASCII letters.
bool SameIgnoringCase(const std::string& a, const std::string& b);

// The label as the script spells it: `name` itself, else the one label equal to it in any case
// of its ASCII letters (what the panel's keys type are capitals).
std::optional<std::string> LabelAnyCase(const CScriptEngine& script, const std::string& name);

// Whether the game is in a scene that test play can start again.
bool SceneRunning(CGameDlg& dlg);

// Starts the running scene again at `label` (an empty label: the script's first line) with
// the game's state as it stands: the windows are emptied, the canvas is shown again and the
// scene steps from there.
void RestartScene(CGameDlg& dlg, const std::string& label);
