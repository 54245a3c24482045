#pragma once
#include <string>

class CGameDlg;

// Reads the scripts, tables and pictures from the game folder again, as a game maker changed
// them, and starts the running scene again at its last label. The game's state stays: the
// save record, the numbered and the named script variables, every engine's place (clamped to
// its new length). Returns the line the panel shows.
std::string ReloadGameFiles(CGameDlg& dlg);
