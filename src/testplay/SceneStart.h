#pragma once
#include <filesystem>
#include <string>

class CGameDlg;

// Where --start begins: a label of one of the game's scripts, with a new game's state or a
// slot's.
struct SceneStart {
    std::string script;  // "main.sin", as the game names it
    std::string label;   // the label's bytes in the script (code page 936)
    int slot = -1;       // 0 to 2: that save slot
    std::filesystem::path slotFile;  // else, when set: that slot file
};

// Reads "SCRIPT:LABEL" and the --slot text ("0" to "2", or a file; empty for a new game)
// against the game folder in use. Returns an empty string and fills `start`, or the one line
// that says what is wrong (no such script, no such label, no game in the slot).
std::string PrepareSceneStart(const std::string& scriptAndLabel, const std::string& slot, SceneStart& start);

// After the boot the game starts at `start` instead of showing the title; the title comes
// when that scene ends, as after any game.
void InstallSceneStart(CGameDlg& dlg, const SceneStart& start);
