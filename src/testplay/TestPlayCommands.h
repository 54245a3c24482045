#pragma once
#include <string>

class CGameDlg;

// "NAME=VALUE" typed into the panel. NAME is a numbered script variable ("168"), "GOLD",
// "KINGDOM.N" (kingdom value 0 to 4), "WEEK", or a named integer variable the running script
// already has (in any case). Returns the line the panel shows.
std::string SetTestValue(CGameDlg& dlg, const std::string& entry);

// Starts the running scene again at `label` of its script; false, with `said` telling why, when
// there is no scene or no such label.
bool JumpToLabel(CGameDlg& dlg, const std::string& label, std::string& said);
