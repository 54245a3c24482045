#include "data/SaveFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/FileLookup.h"

namespace fs = std::filesystem;

std::string SaveGameName(const fs::path& gameRoot)
{
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(gameRoot, ec), ec);
    if (ec)
        full = gameRoot;
    // "demo/" names the folder "demo", not the empty name after its slash.
    if (!full.has_filename())
        full = full.parent_path();
    std::string name = full.filename().string();
    if (name.empty() || name == "." || name == "..")
        name = "game";
    return name;
}

SaveFolderChoice ChooseSaveFolder(const SaveFolderInputs& in)
{
    if (!in.saveDirOption.empty())
        return {in.saveDirOption, false};

    // An existing "save" folder in any case is the game's; a missing one is made on first save.
    FileLookup lookup(in.gameRoot);
    std::optional<fs::path> existing = lookup.Resolve("SAVE");
    std::error_code ec;
    const bool isFolder = existing && fs::is_directory(*existing, ec);
    fs::path gameSave = isFolder ? *existing : in.gameRoot / "SAVE";
    const bool writable = in.writable && (isFolder ? in.writable(gameSave) : in.writable(in.gameRoot));
    if (writable)
        return {gameSave, true};

    fs::path base;
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        base = in.xdgDataHome;
    else if (!in.home.empty())
        base = fs::path(in.home) / ".local" / "share";
    else
        return {gameSave, true};  // nowhere else to go: saving fails as it always did
    return {base / "corvan" / SaveGameName(in.gameRoot) / "SAVE", false};
}

SaveFolderChoice ChooseSaveFolder(const fs::path& gameRoot, const std::string& saveDirOption)
{
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    SaveFolderInputs in{gameRoot, saveDirOption, env("XDG_DATA_HOME"), env("HOME"),
                        [](const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }};
    return ChooseSaveFolder(in);
}
