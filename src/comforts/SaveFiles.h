#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CGameDlg;

// The saves beside the game's three slots, in the slot format and the same save folder.
inline constexpr const char* kAutoSaveFile = "CVAUTO.DAT";
inline constexpr const char* kQuickSaveFile = "CVQUICK.DAT";

// The files --continue chooses from: the three slots the title lists, the quick save, the
// autosave.
std::vector<std::string> ContinueCandidates();

struct SaveFileTime {
    std::string name;
    int64_t modified = 0;  // nanoseconds since the file clock's epoch
};
// The files newest first; on equal times the earlier in the list first.
std::vector<std::string> NewestFirst(const std::vector<SaveFileTime>& files);
// The same over the files of the save folder in use that exist.
std::vector<std::string> SaveFilesNewestFirst(const std::vector<std::string>& names);

// Writes the running game to `fileName` as the command turn's SAVE writes a slot; on failure
// `problem` (when given) names the file and the reason.
bool SaveRunningGame(CGameDlg& dlg, const std::string& fileName, std::string* problem = nullptr);

// Loads `fileName` and starts it as the title's load list does, leaving whatever mode the game
// is in for the title's scene. False (nothing changed) when the file does not load, with
// `problem` (when given) naming the file and why, as the title's load list says it.
bool LoadIntoScene(CGameDlg& dlg, const std::string& fileName, std::string* problem = nullptr);
