#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Where the save slots of a run live (and the other files written beside them: READ.DAT, the
// quick save). The game folder's own "SAVE" folder is kept when the player may write it, so
// existing saves keep working. An installed game is never written, even by root who may write
// anywhere: a game folder under an installed data folder, one the player does not own or one
// that cannot be written saves under the player's data folder instead.
struct SaveFolderChoice {
    std::filesystem::path folder;
    bool inGameFolder = false;
};

struct SaveFolderInputs {
    std::filesystem::path gameRoot;
    std::string saveDirOption;  // --save-dir; wins when given
    std::string xdgDataHome;    // $XDG_DATA_HOME; ignored unless absolute
    std::string home;           // $HOME
    // Whether a folder may be written to (tests replace it: root writes anywhere).
    std::function<bool(const std::filesystem::path&)> writable;
    // Whether the player owns a folder; unset counts as owned.
    std::function<bool(const std::filesystem::path&)> ownedByPlayer;
    // The data folders of installed programs (PREFIX/share of the running program): what the
    // package manager owns and removes.
    std::vector<std::filesystem::path> installedDataRoots;
};

// The game folder's name as the data folder knows it ("demo" for .../share/corvan/demo).
std::string SaveGameName(const std::filesystem::path& gameRoot);

SaveFolderChoice ChooseSaveFolder(const SaveFolderInputs& in);
// Whether `folder` lies under one of `roots` (compared after resolving links and "..").
bool IsUnderAny(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& roots);

// The same with this process's environment, its owner and the file system's answers; the
// program at `executable` (PREFIX/bin/corvan, PREFIX/games/corvan) names the installed data
// folder PREFIX/share.
SaveFolderChoice ChooseSaveFolder(const std::filesystem::path& gameRoot, const std::string& saveDirOption,
                                  const std::filesystem::path& executable);
