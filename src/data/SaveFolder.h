#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Where the save slots of a run live. The game folder's own "SAVE" folder is kept whenever it
// can be written, so existing saves keep working; a read-only (installed) game saves under the
// player's data folder instead.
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
};

// The game folder's name as the data folder knows it ("demo" for .../share/corvan/demo).
std::string SaveGameName(const std::filesystem::path& gameRoot);

SaveFolderChoice ChooseSaveFolder(const SaveFolderInputs& in);
// The same with this process's environment and the file system's answer to writability.
SaveFolderChoice ChooseSaveFolder(const std::filesystem::path& gameRoot, const std::string& saveDirOption);
