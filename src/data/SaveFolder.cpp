/*
 * Decides which folder the save files go in. The overload that takes SaveFolderInputs uses only
 * its inputs and callbacks. An explicit --save-dir wins. Otherwise the game folder's own SAVE is
 * used when it is writable, owned by the player and not under an installed data root. Failing
 * that, a per-game folder under XDG_DATA_HOME or ~/.local/share is used. The overload that takes a
 * path fills those inputs from the environment, the account database, access() and stat(), then
 * delegates to the first.
 */
#include "data/SaveFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/FileLookup.h"

namespace fs = std::filesystem;

std::string SaveGameName(const fs::path& gameRoot)
{
    std::error_code ec;
    // Resolves ".." and links as far as the path exists; on any error the path is used as given.
    fs::path full = fs::weakly_canonical(fs::absolute(gameRoot, ec), ec);
    if (ec)
        full = gameRoot;
    // "demo/" names the folder "demo", not the empty name after its slash.
    if (!full.has_filename())
        full = full.parent_path();
    std::string name = full.filename().string();
    // A root such as "/" has no usable name and falls back to "game".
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
    // Writability and ownership are asked of the SAVE folder when it exists, otherwise of the game
    // root where it would be created.
    const fs::path decides = isFolder ? gameSave : in.gameRoot;
    // An unset writable callback counts as not writable, while an unset ownership callback counts
    // as owned.
    const bool writable = in.writable && in.writable(decides);
    const bool owned = !in.ownedByPlayer || in.ownedByPlayer(decides);
    if (writable && owned && !IsUnderAny(in.gameRoot, in.installedDataRoots))
        return {gameSave, true};

    fs::path base;
    // A relative XDG_DATA_HOME is ignored and HOME is used instead.
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        base = in.xdgDataHome;
    else if (!in.home.empty())
        base = fs::path(in.home) / ".local" / "share";
    else
        return {gameSave, true};  // nowhere else to go: saving fails as it always did
    // For example, with only HOME set and a game root ending in "demo", this gives
    // $HOME/.local/share/corvan/demo/SAVE.
    return {base / "corvan" / SaveGameName(in.gameRoot) / "SAVE", false};
}

bool IsUnderAny(const fs::path& folder, const std::vector<fs::path>& roots)
{
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    for (const fs::path& root : roots) {
        // An empty root is skipped and cannot match.
        if (root.empty())
            continue;
        const fs::path rootFull = fs::weakly_canonical(fs::absolute(root, ec), ec);
        const fs::path relative = full.lexically_relative(rootFull);
        // lexically_relative gives "." when the folder is the root itself, so the root counts as
        // under itself; an empty result means the two paths share no base.
        if (!relative.empty() && *relative.begin() != "..")
            return true;
    }
    return false;
}

SaveFolderChoice ChooseSaveFolder(const fs::path& gameRoot, const std::string& saveDirOption,
                                  const fs::path& executable)
{
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string home = env("HOME");
    // A service or `env -i` may start the game without $HOME; the account still has one.
    if (home.empty())
        if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir)
            home = account->pw_dir;
    SaveFolderInputs in{gameRoot, saveDirOption, env("XDG_DATA_HOME"), home,
                        [](const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; },
                        [](const fs::path& p) {
                            struct stat st {};
                            // A folder counts as owned only when stat succeeds and its owner is
                            // the effective user; a failed stat counts as not owned.
                            return ::stat(p.c_str(), &st) == 0 && st.st_uid == ::geteuid();
                        },
                        {}};
    if (!executable.empty())
        in.installedDataRoots.push_back(executable.parent_path().parent_path() / "share");
    return ChooseSaveFolder(in);
}
